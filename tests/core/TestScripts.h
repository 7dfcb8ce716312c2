/*
 * Turns script hook calls into ordered strings such as "a1.create", so a test can compare a whole
 * run with an expected list. Physics steps are counted but not logged, since their number depends
 * on the time step. The type definition below the class registers some of its members under string
 * names.
 */
#pragma once
// Small scripts that write what happens to them into a shared journal.

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fh::test {

// The static inside an inline function is one vector for the whole program, so entries pile up
// until a test clears them.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Script {
    FH_COMPONENT(Recorder)
public:
    std::string label = "r";
    int frames = 0;
    int physics_steps = 0;
    static int statics_survive;

    void on_create() override { journal().push_back(label + ".create"); }
    void on_start() override { journal().push_back(label + ".start"); }
    void on_frame() override {
        ++frames;
        // Counting comes first, so frames 1 and 2 are logged and later ones only counted;
        // on_after_frame reads the same count.
        if (frames <= 2) journal().push_back(label + ".frame");
    }
    void on_after_frame() override {
        if (frames <= 2) journal().push_back(label + ".after");
    }
    void on_physics_step() override { ++physics_steps; }
    void on_enable() override { journal().push_back(label + ".enable"); }
    void on_disable() override { journal().push_back(label + ".disable"); }
    void on_destroy() override { journal().push_back(label + ".destroy"); }

    int hits = 0;
    std::string last_text;
    void Hit() { ++hits; }
    // The entry is built from last_text because s has already been moved from.
    void Say(std::string s) { last_text = std::move(s); journal().push_back(label + ".say " + last_text); }
    void Add(int n) { hits += n; }
    void Spawn();
};

inline const TypeInfo& Recorder::static_type() {
    return define_type<Recorder>("Recorder", [](auto& t) {
        t.template base<Script>();
        t.field("label", &Recorder::label);
        t.static_field("statics_survive", &Recorder::statics_survive);
        t.op("Hit", &Recorder::Hit);
        t.op("Say", &Recorder::Say);
        t.op("Add", &Recorder::Add);
    });
}

inline int Recorder::statics_survive = 0;

}  // namespace fh::test
