#pragma once
// An animation controller: named parameters the scripts set and the drawing side reads,
// a current state name and the time spent in it.
//
//   {"type": "Animator", "parameters": ["int State = 0", "bool attack", "bool die"],
//    "state": "Idle", "speed": 1}
//
// Setting an unknown name creates the parameter; reading one gives 0 / false. A value of
// another kind than the parameter's is refused with a log line.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimatorParameter.h"

namespace fh {

class AnimationSystem;

class Animator : public Component {
    FH_COMPONENT(Animator)
public:
    float speed = 1;  // playback speed of the states; authored

    void set_int(std::string_view name, int v);
    void set_bool(std::string_view name, bool v);
    void set_float(std::string_view name, float v);
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    int get_int(std::string_view name) const;
    bool get_bool(std::string_view name) const;
    float get_float(std::string_view name) const;
    bool get_trigger(std::string_view name) const;
    // Reads and clears a trigger: what a state change that reacts to it does.
    bool consume_trigger(std::string_view name);
    bool has_parameter(std::string_view name) const { return find(name) != nullptr; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

    // The state being shown; setting another one starts its time at 0.
    const std::string& state() const { return state_; }
    void set_state(const std::string& name);
    float state_time_s() const { return state_time_s_; }  // scaled seconds × speed

    void on_enable() override;
    void on_disable() override;

private:
    friend class AnimationSystem;
    void advance(float dt);
    const AnimatorParameter* find(std::string_view name) const;
    AnimatorParameter* find_or_add(std::string_view name, AnimatorParameterKind kind);
    void set_trigger_op(std::string name) { set_trigger(name); }
    void reset_trigger_op(std::string name) { reset_trigger(name); }

    std::vector<AnimatorParameter> parameters_;  // authored defaults, then live values
    std::string state_;                          // authored starting state
    float state_time_s_ = 0;
    AnimationSystem* system_ = nullptr;
    size_t system_slot_ = 0;
    bool warned_no_system_ = false;
};

}  // namespace fh
