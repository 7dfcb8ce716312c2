/*
 * Turns operation calls and drag events into text entries of the form "object.event", giving
 * widget tests something to compare. Bindings reach the operations through the names registered in
 * the type description. The list outlives a single test, so it has to be cleared before each one.
 */
#pragma once
// A script that writes the operations called on it and the drags it receives into a
// shared journal, so tests can check what arrived, where and in which order.

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/DragReceiver.h"

namespace fh::test {

inline std::vector<std::string>& ui_journal() {
    static std::vector<std::string> j;
    return j;
}

// to_string prints six decimals: 0.5 becomes "0.500000" and is trimmed to "0.5", while 100 becomes
// "100." and then loses the point. The point stops the trimming, so zeros before it survive.
inline std::string short_number(float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

class Receiver : public Script, public DragReceiver {
    FH_COMPONENT(Receiver)
public:
    void Ping() { note("Ping"); }
    void Add(int n) { note("Add " + std::to_string(n)); }
    void Say(std::string s) { note("Say " + s); }
    void Scale(float f) { note("Scale " + short_number(f)); }
    void Toggle(bool b) { note(std::string("Toggle ") + (b ? "true" : "false")); }
    void Pick(SceneObject* o) { note("Pick " + (o ? o->path() : std::string("none"))); }

    void on_drag_begin(const DragEvent& e) override { note("begin " + short_number(e.position.y)); }
    void on_drag(const DragEvent& e) override {
        note("drag " + short_number(e.position.y) + " by " + short_number(e.delta.y));
    }
    void on_drag_end(const DragEvent& e) override { note("end " + short_number(e.position.y)); }

private:
    // Uses the object's name, not its path, so two receivers on one object write identical
    // entries.
    void note(const std::string& what) { ui_journal().push_back(object().name() + "." + what); }
};

inline const TypeInfo& Receiver::static_type() {
    return define_type<Receiver>("Receiver", [](auto& t) {
        t.template base<Script>();
        t.op("Ping", &Receiver::Ping);
        t.op("Add", &Receiver::Add);
        t.op("Say", &Receiver::Say);
        t.op("Scale", &Receiver::Scale);
        t.op("Toggle", &Receiver::Toggle);
        t.op("Pick", &Receiver::Pick);
    });
}

}  // namespace fh::test
