#pragma once
// Carries each touch to the widget it went down on: the topmost that takes touches
// there (ScreenLayout::widget_at). Runs at input sampling, after the input system.
//   button      held down while the touch lasts; clicked when the touch ends on it
//   slider      its value follows the touch along its rect
//   scrollbar   the same, from 0 to 1
//   drag area   its receivers (or its nearest parent's) get begin, drag and end
// Every touch is its own: one finger drags the look pad while another holds Fire.
// The desktop client's mouse and fingers and the console's "touch" all come this way.

#include <array>

#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace fh {

class InputSystem;
class ScreenLayout;

class TouchRouter : public System {
public:
    TouchRouter(InputSystem& input, ScreenLayout& layout) : input_(input), layout_(layout) {}
    ~TouchRouter() override;

    void before_frame(float unscaled_dt) override;
    // A new scene: touches in progress let go of their widgets.
    void scene_switched() override { release_all(); }

    // The widget a touch went down on, or null.
    SceneObject* widget_of(int touch_id) const;

    // What one touch does, for callers without an input system (tests).
    void began(int id, Vec2 position);
    void moved(int id, Vec2 position);
    void ended(int id, Vec2 position);

private:
    enum class Kind { none, button, slider, scrollbar, drag };
    struct Slot {
        bool used = false;
        int id = 0;
        Kind kind = Kind::none;
        ObjectRef widget;    // where it went down
        ObjectRef receiver;  // the drag's receiving object
        Vec2 last;
    };
    Slot* find(int id);
    void follow(Kind kind, SceneObject* widget, Vec2 position);
    void release_all();

    InputSystem& input_;
    ScreenLayout& layout_;
    std::array<Slot, 10> slots_{};
};

}  // namespace fh
