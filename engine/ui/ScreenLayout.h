#pragma once
// Resolves every widget's rect to screen pixels (bottom-left origin, y up) at the end of
// each frame, after the scripts and the scene switch, and when a scene has just been
// built; and finds the widget under a screen position for touches.
//
// A root canvas (one with no canvas above it) covers the screen less the safe-area
// inset; a widget with a ScreenRect is placed within its parent's rect, one without
// takes its parent's rect. Rects of inactive widgets are resolved too, so a panel can
// be measured before it opens; a canvas that is not enabled is not laid out. The
// headless screen is 1280×720 unless set.

#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PixelRect.h"

namespace fh {

class ScreenLayout : public System {
public:
    // Canvases enabled before the layout joins the world are found at once.
    explicit ScreenLayout(World& world);

    struct Inset {
        float left = 0, right = 0, bottom = 0, top = 0;  // pixels
    };

    int width() const { return width_; }
    int height() const { return height_; }
    // Sizes below one pixel are refused with a log line. Both resolve at once.
    void set_screen_size(int width, int height);
    void set_safe_area(const Inset& inset);
    const Inset& safe_area() const { return inset_; }

    void end_of_frame() override { resolve(); }
    void scene_switched() override { resolve(); }
    void resolve();

    // The resolved rect of a widget: its ScreenRect's, else its nearest parent's, up to
    // its canvas; nothing when it lies under no canvas.
    std::optional<PixelRect> rect_of(const SceneObject& o) const;
    // Enabled canvases (Canvas::on_enable and on_disable call these).
    void add_canvas(Canvas& c);
    void remove_canvas(Canvas& c);

    // The enabled root canvases in drawing order, lowest first (as of the last resolve).
    const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }

    // The topmost widget under the position that takes touches: an active, usable button,
    // an enabled slider or scrollbar, an enabled drag receiver, or an image that blocks
    // touches. Inactive widgets, non-interactable ones and those under a canvas group
    // with interactable or blocks_touches off, or at alpha 0, let the touch through.
    // Null when none.
    SceneObject* widget_at(Vec2 position) const;
    // Whether the object itself takes touches (the rules above, without position or groups).
    static bool takes_touches(const SceneObject& o);

private:
    void resolve_children(SceneObject& o, const PixelRect& rect, float scale);
    SceneObject* hit(SceneObject& o, const PixelRect& rect, Vec2 position) const;

    World& world_;
    int width_ = 1280, height_ = 720;
    Inset inset_;
    std::vector<Ref<Canvas>> live_;      // enabled canvases, in the order they came
    std::vector<Ref<Canvas>> canvases_;  // the roots among them, in drawing order
};

}  // namespace fh
