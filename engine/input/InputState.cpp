/*
 * Keeps held levels that last across frames next to change marks that last for one. begin_frame
 * has to run before a source writes: it wipes the marks and drops finished touches, while held
 * keys, Horizontal, Vertical and the pointer position carry over. The writers then work as edge
 * detectors, setting a key or pointer mark only when the level really flips.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace fh {

const char* touch_phase_name(TouchPhase p) {
    switch (p) {
        case TouchPhase::began: return "began";
        case TouchPhase::moved: return "moved";
        case TouchPhase::stationary: return "stationary";
        case TouchPhase::ended: return "ended";
    }
    return "?";
}

void InputState::begin_frame() {
    pressed_.fill(false);
    released_.fill(false);
    axis_set_.fill(false);
    for (int i = 0; i < axis_count; ++i)
        if (is_mouse_axis(static_cast<Axis>(i))) axes_[i] = 0;
    // Ended touches must go before the loop below, which would otherwise turn them back into
    // stationary ones that still count as down.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::stationary;
        t.delta = {};
    }
    pointer_pressed_ = pointer_released_ = false;
    pointer_downs_.clear();
}

void InputState::press_key(Key k) {
    if (held_[index(k)]) return;
    held_[index(k)] = true;
    pressed_[index(k)] = true;
}

void InputState::release_key(Key k) {
    if (!held_[index(k)]) return;
    held_[index(k)] = false;
    released_[index(k)] = true;
}

void InputState::set_axis(Axis a, float value) {
    // std::clamp lets a NaN through and mouse deltas aren't clamped at all, so non-finite values
    // are dropped here; the axis then doesn't count as changed either.
    if (!std::isfinite(value)) return;
    if (!is_mouse_axis(a)) value = std::clamp(value, -1.0f, 1.0f);
    axes_[static_cast<int>(a)] = value;
    axis_set_[static_cast<int>(a)] = true;
}

Touch* InputState::find(int id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

const Touch* InputState::find_touch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool InputState::touch_changed(int id) const {
    const Touch* t = find_touch(id);
    return t && t->phase != TouchPhase::stationary;
}

bool InputState::touch_began(int id, Vec2 position) {
    if (Touch* t = find(id); t && t->phase != TouchPhase::ended) return false;
    // A touch that ended this frame is still listed, so its entry is removed to keep ids unique.
    // The new one goes to the back, which keeps the list in the order of going down.
    std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
    touches_.push_back({id, position, {}, TouchPhase::began});
    return true;
}

bool InputState::touch_moved(int id, Vec2 position) {
    Touch* t = find(id);
    if (!t || t->phase == TouchPhase::ended) return false;
    // Several moves in one frame add up: x from 10 to 14 to 20 gives a delta of 4 + 6 = 10.
    t->delta = t->delta + (position - t->position);
    t->position = position;
    // A touch that began this frame keeps that phase when it moves, so readers don't miss its
    // start; the delta still shows the movement.
    if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
    return true;
}

bool InputState::touch_ended(int id, Vec2 position) {
    Touch* t = find(id);
    if (!t || t->phase == TouchPhase::ended) return false;
    t->delta = t->delta + (position - t->position);
    t->position = position;
    t->phase = TouchPhase::ended;
    return true;
}

void InputState::pointer_down(Vec2 position) {
    pointer_position_ = position;
    if (pointer_held_) return;
    pointer_held_ = true;
    pointer_pressed_ = true;
    pointer_downs_.push_back(position);
}

void InputState::pointer_up(Vec2 position) {
    pointer_position_ = position;
    if (!pointer_held_) return;
    pointer_held_ = false;
    pointer_released_ = true;
}

}  // namespace fh
