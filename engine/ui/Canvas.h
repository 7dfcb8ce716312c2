#pragma once
// The root of a widget tree. Its rect is the screen less the safe-area inset; the
// widgets' reference pixels are scaled to the screen by the shorter side:
// scale = screen shorter side / reference shorter side. Canvases draw in sort order,
// lowest first (ties in the order they were enabled); touches try the topmost first.
// With a world camera set, the canvas is drawn by that camera; it still covers the
// whole screen.

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace fh {

class Canvas : public Component {
    FH_COMPONENT(Canvas)
public:
    ObjectRef world_camera;                 // authored "world_camera": the object carrying the camera
    Vec2 reference_resolution{1280, 720};   // authored: the size the widgets are authored for
    int sort_order = 0;                     // authored: higher draws on top

    // Joins and leaves the world's screen layout.
    void on_enable() override;
    void on_disable() override;

    // Set by the screen layout each frame.
    const PixelRect& rect() const { return rect_; }
    float scale() const { return scale_; }
    void set_resolved(const PixelRect& r, float scale) {
        rect_ = r;
        scale_ = scale;
    }

private:
    PixelRect rect_;
    float scale_ = 1;
};

}  // namespace fh
