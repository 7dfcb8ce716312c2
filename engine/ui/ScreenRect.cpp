/*
 * Places a widget within its parent's rect, one axis at a time. The screen layout calls place() on
 * its way down the tree and stores the outcome, grown by the object's local scale, through
 * set_resolved().
 */
#include "engine/ui/ScreenRect.h"

namespace fh {

const TypeInfo& ScreenRect::static_type() {
    return define_type<ScreenRect>("ScreenRect", [](auto& t) {
        t.template base<Component>();
        t.field("anchor_min", &ScreenRect::anchor_min);
        t.field("anchor_max", &ScreenRect::anchor_max);
        t.field("pivot", &ScreenRect::pivot);
        t.field("offset_min", &ScreenRect::offset_min);
        t.field("offset_max", &ScreenRect::offset_max);
        t.field("size", &ScreenRect::size);
    });
}

namespace {

struct Span {
    float lo, hi;
};

Span place_axis(float p_lo, float p_len, float a_min, float a_max, float pivot, float off_min, float off_max,
                float size, float s) {
    if (size > 0) {
        // For the lower right button of the header in a 1920 wide parent at scale 1.5: point =
        // 1920 - 60 = 1860, lo = 1860 - 240 = 1620, hi = 1860.
        const float point = p_lo + (a_min + pivot * (a_max - a_min)) * p_len + off_min * s;
        const float lo = point - pivot * size * s;
        return {lo, lo + size * s};
    }
    // Nothing keeps hi above lo: offsets that cross give a negative length, and such a rect
    // contains no point.
    return {p_lo + a_min * p_len + off_min * s, p_lo + a_max * p_len + off_max * s};
}

}  // namespace

PixelRect ScreenRect::place(const PixelRect& parent, float scale) const {
    const Span x = place_axis(parent.x, parent.width, anchor_min.x, anchor_max.x, pivot.x, offset_min.x, offset_max.x,
                              size.x, scale);
    const Span y = place_axis(parent.y, parent.height, anchor_min.y, anchor_max.y, pivot.y, offset_min.y, offset_max.y,
                              size.y, scale);
    return {x.lo, y.lo, x.hi - x.lo, y.hi - y.lo};
}

}  // namespace fh
