#pragma once
// The touch-input package as scripts see it: keys, axes, touches and the pointer of the
// current frame, by name. Sampled once a frame, before physics and the scripts' frame
// hooks, from the run's one input source.
//
//   auto* input = world().find_system<fh::InputSystem>();
//   if (input && input->key_held("Escape")) ...
//   float dx = input->axis("Mouse X");
//   if (input->touch_count() > 0) float y = input->touch(0)->position.y;
//
// Taps: each time the pointer goes down, the tap finder (set by whoever can ray-cast
// the scene, e.g. the physics integration) names the object under it, and every enabled
// script on that object gets on_tap(). Without a finder no taps are delivered; the
// pointer-down positions are still there for anyone to read.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace fh {

class InputSystem : public System {
public:
    explicit InputSystem(InputSource* source = nullptr) : source_(source) {}

    // One source per run; null reads as no input at all.
    void set_source(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    void before_frame(float unscaled_dt) override;

    // Keys by name ("a"…"z", "0"…"9", "escape", "space", "left shift", ...; see Keys.h).
    // An unknown name reads false, with one log line per name.
    bool key_held(std::string_view name) const;
    bool key_pressed(std::string_view name) const;   // went down this frame
    bool key_released(std::string_view name) const;  // went up this frame
    bool key_held(Key k) const { return state_.key_held(k); }
    bool key_pressed(Key k) const { return state_.key_pressed(k); }
    bool key_released(Key k) const { return state_.key_released(k); }

    // "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal", "Vertical"; unknown reads 0.
    float axis(std::string_view name) const;
    float axis(Axis a) const { return state_.axis(a); }

    int touch_count() const { return static_cast<int>(state_.touches().size()); }
    // In the order they went down; null (with a log line) when out of range.
    const Touch* touch(int index) const;
    const std::vector<Touch>& touches() const { return state_.touches(); }

    bool pointer_held() const { return state_.pointer_held(); }
    bool pointer_pressed() const { return state_.pointer_pressed(); }
    bool pointer_released() const { return state_.pointer_released(); }
    Vec2 pointer_position() const { return state_.pointer_position(); }
    const std::vector<Vec2>& pointer_downs() const { return state_.pointer_downs(); }

    // The object whose collider is under a screen position (pixels), or null.
    using TapFinder = std::function<SceneObject*(Vec2 screen_position)>;
    void set_tap_finder(TapFinder finder) { tap_finder_ = std::move(finder); }

    const InputState& state() const { return state_; }

private:
    void warn_unknown(std::string_view what, std::string_view name) const;
    void deliver_taps();

    InputSource* source_;
    InputState state_;
    TapFinder tap_finder_;
    mutable std::vector<std::string> warned_;  // unknown names already logged
};

}  // namespace fh
