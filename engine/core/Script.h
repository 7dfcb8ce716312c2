#pragma once
// A scene script: a component whose hooks the frame loop calls.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace fh {

class Collider;
struct Collision;
class Clock;
class Random;
class PrefStore;

class Script : public Component {
public:
    static const TypeInfo& static_type();
    const TypeInfo& type_info() const override { return static_type(); }

    // Hooks, in lifecycle order.
    virtual void on_create() {}
    virtual void on_start() {}
    virtual void on_frame() {}
    virtual void on_after_frame() {}
    virtual void on_physics_step() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(Collision&) {}
    virtual void on_collision_exit(Collision&) {}
    virtual void on_tap() {}
    virtual void on_quit() {}

    // Sequences: run now up to the first wait; end with the object's deactivation or
    // destruction, not with disabling the script.
    void start_sequence(Sequence s) { start_sequence({}, std::move(s)); }
    void start_sequence(std::string_view name, Sequence s);
    // By the name of a registered operation that returns a Sequence.
    bool start_sequence(std::string_view name);
    void stop_sequence(std::string_view name);
    void stop_all_sequences();

    // Delayed and repeating calls of this script's named operations, in scaled time.
    void invoke(std::string_view op, float delay_s);
    void invoke_repeating(std::string_view op, float delay_s, float interval_s);
    void cancel_invoke(std::string_view op = {});  // empty: all of this script's calls
    bool is_invoking(std::string_view op = {}) const;

    // Conveniences for the scripts.
    Clock& clock() const;
    Random& random() const;
    PrefStore& prefs() const;
    void log(std::string_view line) const;

private:
    friend class World;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace fh
