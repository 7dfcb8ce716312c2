#pragma once
// What the player's devices are doing this frame: keys, axes, touches and the pointer.
// An input source writes the frame's changes into it at input sampling; scripts read it
// through the InputSystem.
//
// Per-frame rules:
// - "pressed" and "released" are true for the one frame in which the change was sampled.
// - Mouse axes are deltas and read 0 unless set in this frame's sampling; "Horizontal"
//   and "Vertical" keep their value until changed.
// - A touch reads "began" in its first frame, "moved" in a frame its position changed,
//   "stationary" otherwise, "ended" in its last frame; it is gone the frame after.

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Keys.h"

namespace fh {

enum class TouchPhase { began, moved, stationary, ended };
const char* touch_phase_name(TouchPhase p);

struct Touch {
    int id = 0;
    Vec2 position;  // pixels from the bottom-left corner
    Vec2 delta;     // movement since the last frame, pixels
    TouchPhase phase = TouchPhase::began;
};

class InputState {
public:
    InputState() { touches_.reserve(10); pointer_downs_.reserve(4); }

    // The frame loop, before the source samples: ages this frame's changes.
    void begin_frame();

    // For input sources. Repeated downs of a held key (and ups of a free one) change nothing.
    void press_key(Key k);
    void release_key(Key k);
    // Horizontal and Vertical are held to -1…1.
    void set_axis(Axis a, float value);
    // False when the id is already down (began) or not down (moved, ended).
    bool touch_began(int id, Vec2 position);
    bool touch_moved(int id, Vec2 position);
    bool touch_ended(int id, Vec2 position);
    void pointer_down(Vec2 position);
    void pointer_up(Vec2 position);
    void pointer_move(Vec2 position) { pointer_position_ = position; }

    // Queries.
    bool key_held(Key k) const { return held_[index(k)]; }
    bool key_pressed(Key k) const { return pressed_[index(k)]; }
    bool key_released(Key k) const { return released_[index(k)]; }
    float axis(Axis a) const { return axes_[static_cast<int>(a)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* find_touch(int id) const;
    bool pointer_held() const { return pointer_held_; }
    bool pointer_pressed() const { return pointer_pressed_; }
    bool pointer_released() const { return pointer_released_; }
    Vec2 pointer_position() const { return pointer_position_; }
    // Where the pointer went down this frame, in order (taps are found from these).
    const std::vector<Vec2>& pointer_downs() const { return pointer_downs_; }

    // Whether this frame's sampling already changed the key, axis or touch
    // (scripted input keeps a second change for the next frame).
    bool key_changed(Key k) const { return pressed_[index(k)] || released_[index(k)]; }
    bool axis_changed(Axis a) const { return axis_set_[static_cast<int>(a)]; }
    bool touch_changed(int id) const;
    bool pointer_changed() const { return pointer_pressed_ || pointer_released_; }

private:
    static int index(Key k) { return static_cast<int>(k); }
    Touch* find(int id);

    std::array<bool, key_count> held_{}, pressed_{}, released_{};
    std::array<float, axis_count> axes_{};
    std::array<bool, axis_count> axis_set_{};
    std::vector<Touch> touches_;
    bool pointer_held_ = false, pointer_pressed_ = false, pointer_released_ = false;
    Vec2 pointer_position_;
    std::vector<Vec2> pointer_downs_;
};

}  // namespace fh
