#pragma once
// Where a widget lies within its parent's rect. Per axis, with s the canvas scale and P
// the parent's rect:
//   lo = P.lo + anchor_min * P.len + offset_min * s
//   hi = P.lo + anchor_max * P.len + offset_max * s
// With size > 0 on an axis the widget has that fixed size (reference pixels), placed so
// that its pivot lies at the parent point anchor_min + pivot * (anchor_max - anchor_min),
// moved by offset_min:
//   point = P.lo + (anchor_min + pivot * (anchor_max - anchor_min)) * P.len + offset_min * s
//   lo = point - pivot * size * s,  hi = lo + size * s
//
//   {"type": "ScreenRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
//    "offset_min": [-40, 40], "size": [160, 160]}      a 160 px button 40 px in from the lower right
//
// A widget object without one takes its parent's rect. The object's local scale (x, y)
// grows the rect about its pivot. The screen layout writes the resolved rect every frame.

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace fh {

class ScreenRect : public Component {
    FH_COMPONENT(ScreenRect)
public:
    Vec2 anchor_min{0.5f, 0.5f};  // authored: fractions of the parent's rect
    Vec2 anchor_max{0.5f, 0.5f};  // authored
    Vec2 pivot{0.5f, 0.5f};       // authored: fraction of the widget's own rect
    Vec2 offset_min;              // authored: reference pixels
    Vec2 offset_max;              // authored: reference pixels
    Vec2 size;                    // authored: reference pixels; 0 on an axis: from the anchors

    // The rect within a parent rect at a canvas scale.
    PixelRect place(const PixelRect& parent, float scale) const;

    // The last resolved rect, in screen pixels.
    const PixelRect& rect() const { return rect_; }
    void set_resolved(const PixelRect& r) { rect_ = r; }

private:
    PixelRect rect_;
};

}  // namespace fh
