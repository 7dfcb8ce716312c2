/*
 * Holds an animation controller's parameters, its state name and the time spent in that state.
 * Setters go through find_or_add, which creates missing parameters and refuses a change of kind;
 * getters go through find and never add anything. While enabled, the component is registered with
 * the world's AnimationSystem, which calls advance once a frame. Without that system parameters
 * and states still work, but the state time does not move.
 */
#include "engine/media/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/media/AnimationSystem.h"

namespace fh {

const TypeInfo& Animator::static_type() {
    return define_type<Animator>("Animator", [](auto& t) {
        t.template base<Component>();
        t.field("parameters", &Animator::parameters_);
        // Bound to the member itself, whereas the set_state op below also restarts the state time.
        t.field("state", &Animator::state_);
        t.field("speed", &Animator::speed);
        t.op("set_trigger", &Animator::set_trigger_op);
        t.op("reset_trigger", &Animator::reset_trigger_op);
        t.op("set_state", &Animator::set_state);
    });
}

// A linear search by exact name; the first match wins. The pointer is good only until a parameter
// is added, since the vector may then move its elements.
const AnimatorParameter* Animator::find(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// Null (after a log line) when the name belongs to a parameter of another kind.
AnimatorParameter* Animator::find_or_add(std::string_view name, AnimatorParameterKind kind) {
    for (auto& p : parameters_) {
        if (p.name != name) continue;
        if (p.kind == kind) return &p;
        log_line("Animator on " + object().path() + ": parameter \"" + p.name + "\" is " + kind_name(p.kind) +
                 ", not " + kind_name(kind));
        return nullptr;
    }
    // The new parameter starts from its defaults, and the calling setter then writes the one value
    // field that matches the kind.
    AnimatorParameter& p = parameters_.emplace_back();
    p.name.assign(name);
    p.kind = kind;
    return &p;
}

void Animator::set_int(std::string_view name, int v) {
    if (auto* p = find_or_add(name, AnimatorParameterKind::integer)) p->int_value = v;
}
void Animator::set_bool(std::string_view name, bool v) {
    if (auto* p = find_or_add(name, AnimatorParameterKind::boolean)) p->bool_value = v;
}
void Animator::set_float(std::string_view name, float v) {
    if (auto* p = find_or_add(name, AnimatorParameterKind::real)) p->float_value = v;
}
// The trigger stays set until consume_trigger or reset_trigger clears it; setting it twice before
// that counts once.
void Animator::set_trigger(std::string_view name) {
    if (auto* p = find_or_add(name, AnimatorParameterKind::trigger)) p->bool_value = true;
}
void Animator::reset_trigger(std::string_view name) {
    if (auto* p = find_or_add(name, AnimatorParameterKind::trigger)) p->bool_value = false;
}

// A parameter of another kind reads as 0, without the log line a setter would write.
int Animator::get_int(std::string_view name) const {
    const auto* p = find(name);
    return p && p->kind == AnimatorParameterKind::integer ? p->int_value : 0;
}
bool Animator::get_bool(std::string_view name) const {
    const auto* p = find(name);
    return p && p->kind == AnimatorParameterKind::boolean && p->bool_value;
}
float Animator::get_float(std::string_view name) const {
    const auto* p = find(name);
    return p && p->kind == AnimatorParameterKind::real ? p->float_value : 0.0f;
}
bool Animator::get_trigger(std::string_view name) const {
    const auto* p = find(name);
    return p && p->kind == AnimatorParameterKind::trigger && p->bool_value;
}

// Gives true once per setting: the next call finds the flag cleared. get_trigger looks without
// clearing.
bool Animator::consume_trigger(std::string_view name) {
    for (auto& p : parameters_)
        if (p.name == name && p.kind == AnimatorParameterKind::trigger) {
            bool was = p.bool_value;
            p.bool_value = false;
            return was;
        }
    return false;
}

void Animator::set_state(const std::string& name) {
    // Naming the current state again is no restart, so scripts may call this every frame without
    // holding the time at 0.
    if (name == state_) return;
    state_ = name;
    state_time_s_ = 0;
}

void Animator::on_enable() {
    system_ = world().find_system<AnimationSystem>();
    if (system_) {
        system_->add(*this);
    } else if (!warned_no_system_) {
        // Logged once per component, however often it is enabled again.
        warned_no_system_ = true;
        log_line("Animator on " + object().path() + ": no animation system; its state time stands still");
    }
}

void Animator::on_disable() {
    // system_ is null if none was found on enabling, or if the system was destroyed first and
    // cleared it.
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

// At speed 1.5 a step of 0.02 s adds 0.03 s; a negative speed runs the time backwards.
void Animator::advance(float dt) { state_time_s_ += dt * speed; }

}  // namespace fh
