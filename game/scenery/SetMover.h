#pragma once
// The menu's environment marker: glides to the chosen environment's button, and shows a
// line while it sets off that hides again at the end of a free-running countdown.
//
//   {"type": "SetMover", "destination": "/Canvas/.../MountainEnvernment", "time": 3}
//
// At start it heads for the button "LastEnviernment" names (0 mountain, 1 island,
// 2 forest, as the armory controller's Mb, Ib, Fb); the buttons call MoveItBaiby with
// themselves. A marker with a ScreenRect glides on the screen between widget points;
// any other object glides in the world.

#include "engine/core/Script.h"
#include "engine/ui/CanvasGroup.h"

namespace fh {

class SetMover : public Script {
    FH_COMPONENT(SetMover)
public:
    ObjectRef destination;       // where it glides to; editor-set, then chosen
    bool IsMoving = false;
    float time = 3;              // s, the line's countdown
    float currenttime = 0;       // s left of it
    Ref<CanvasGroup> linecanvas; // the group of the object tagged "Line1", taken at start

    void on_start() override;
    void on_frame() override;
    void on_physics_step() override;

    void MoveItBaiby(SceneObject* destinationTransform);

private:
    void set_line_alpha(float a);
};

}  // namespace fh
