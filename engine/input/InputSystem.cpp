/*
 * Runs the input step of a frame and answers questions about it by name. before_frame ages the
 * state, lets the source write into it and then delivers taps for the pointer downs just recorded,
 * so tap handlers already see this frame's input. The name queries resolve text to a Key or Axis
 * and read that same state.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace fh {

void InputSystem::before_frame(float) {
    state_.begin_frame();
    if (source_) source_->sample(state_);
    if (tap_finder_ && !state_.pointer_downs().empty()) deliver_taps();
}

void InputSystem::deliver_taps() {
    for (Vec2 at : state_.pointer_downs()) {
        SceneObject* hit = tap_finder_(at);
        // A miss or an inactive object skips this one down; later downs of the frame still get
        // their turn.
        if (!hit || hit->is_destroyed() || !hit->active_in_hierarchy()) continue;
        // The loop tests ref before it touches hit again, so the raw pointer isn't followed once a
        // handler has destroyed the object.
        ObjectRef ref(hit);
        // Index loop: a tap handler may add components or destroy the object.
        for (size_t i = 0; ref && i < hit->components().size(); ++i)
            if (auto* s = dynamic_cast<Script*>(hit->components()[i].get()); s && s->active_and_enabled())
                s->on_tap();
    }
}

void InputSystem::warn_unknown(std::string_view what, std::string_view name) const {
    // The kind is part of the entry, so the same unknown name used as a key and as an axis is
    // logged once for each.
    std::string key = std::string(what) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    log_line("input: unknown " + std::string(what) + " \"" + std::string(name) + "\" reads as nothing");
}

bool InputSystem::key_held(std::string_view name) const {
    auto k = key_from_name(name);
    if (!k) warn_unknown("key", name);
    return k && state_.key_held(*k);
}

bool InputSystem::key_pressed(std::string_view name) const {
    auto k = key_from_name(name);
    if (!k) warn_unknown("key", name);
    return k && state_.key_pressed(*k);
}

bool InputSystem::key_released(std::string_view name) const {
    auto k = key_from_name(name);
    if (!k) warn_unknown("key", name);
    return k && state_.key_released(*k);
}

float InputSystem::axis(std::string_view name) const {
    auto a = axis_from_name(name);
    if (!a) {
        warn_unknown("axis", name);
        return 0;
    }
    return state_.axis(*a);
}

const Touch* InputSystem::touch(int index) const {
    if (index < 0 || index >= touch_count()) {
        log_line("input: touch " + std::to_string(index) + " asked for, " + std::to_string(touch_count()) +
                 " down");
        return nullptr;
    }
    // The pointer leads into the touch list, so it must not be kept past the next sampling, which
    // may erase or add touches.
    return &state_.touches()[index];
}

}  // namespace fh
