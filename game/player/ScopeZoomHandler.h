#pragma once
// The scope knob: a picture that takes drags. Dragging up turns it about the screen
// centre and narrows the zoom field of view of the gun in hand by 0.5° a step; dragging
// down widens it. The knob's rotation limits bound the zoom range, and the zoom never
// narrows below MinZoomFov, so it stays a zoom. Each step turns the knob by the same
// angle at any frame rate, so its travel between the limits always spans the same zoom.
// The direction of a drag is judged against a reference position that trails the finger
// by half a second.
//
//   {"type": "ScopeZoomHandler", "RotateSpeed": 90, "MaxPositive": 0.5, "MaxNegative": -0.5,
//    "MinZoomFov": 2, "img_parent": "/Hud/Canvas"}

#include "engine/core/Script.h"
#include "engine/ui/DragReceiver.h"

namespace fh {

class ScopeZoomHandler : public Script, public DragReceiver {
    FH_COMPONENT(ScopeZoomHandler)
public:
    static Ref<ScopeZoomHandler> Instance;  // the handler of the running scene

    Vec3 DragCurrentPosition;  // reference position of the drag, pixels; only y is used
    Vec3 DragValue;            // latest drag position, pixels; only y is used
    ObjectRef scopeCenter;     // the "ScopeCenter" pivot made at scene start
    ObjectRef Img_ZoomRotate;  // the handler's own object
    float RotateSpeed = 0;     // designer; knob turn, degrees per second of 60 Hz frames (a step is one frame)
    float MaxPositive = 0;     // designer; limit on the pivot rotation's z component
    float MaxNegative = 0;     // designer; limit on the pivot rotation's z component
    float MinZoomFov = 2;      // designer; the narrowest zoom field of view, degrees (above 0)
    bool IsZoomTest = false;   // designer; the U and J keys zoom in and out
    ObjectRef img_parent;      // designer; where the pivot is placed

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    void on_drag_begin(const DragEvent& e) override;
    void on_drag(const DragEvent& e) override;
    void on_drag_end(const DragEvent& e) override;

    void FncGetComponent();
    void FncSetScorp();
    void FncStoreCurrentPos();

    // The z component of the pivot's rotation (the sine of half its roll); 0 without a pivot.
    float knob_turn() const;

private:
    void zoom_step(float direction);  // +1 zooms in, -1 out
    float first_touch_y(const DragEvent& e) const;

    bool warned_no_gun_ = false;
    bool warned_no_pivot_ = false;
};

}  // namespace fh
