/*
 * Reduces a widget to one screen point, and shifts a widget so that its point lands elsewhere.
 * Reading prefers the object's own ScreenRect, then the nearest ancestor with a rect; moving
 * changes both the offsets and the resolved rect.
 */
#include "engine/ui/WidgetPlace.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenRect.h"

namespace fh {

namespace {

// With x 100, width 40 and pivot.x 0.5, the point's x is 120.
Vec2 pivot_of(const ScreenRect& s) {
    const PixelRect& r = s.rect();
    return {r.x + s.pivot.x * r.width, r.y + s.pivot.y * r.height};
}

}  // namespace

std::optional<Vec2> widget_point(const SceneObject& o) {
    if (const auto* s = o.get_component<ScreenRect>()) return pivot_of(*s);
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        if (const auto* s = p->get_component<ScreenRect>()) return s->rect().centre();
        if (const auto* c = p->get_component<Canvas>()) return c->rect().centre();
    }
    return std::nullopt;
}

bool move_widget_to(SceneObject& o, Vec2 point) {
    auto* s = o.get_component<ScreenRect>();
    if (!s) return false;
    float scale = 1;
    // The search starts at the object itself and the nearest canvas wins. A scale of zero or less
    // counts as 1, as the shift is divided by it below.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const auto* c = p->get_component<Canvas>()) {
            scale = c->scale() > 0 ? c->scale() : 1;
            break;
        }
    const Vec2 shift = point - pivot_of(*s);
    // The shift is in pixels and the offsets in canvas units: at scale 2, 30 pixels add 15. Equal
    // changes to both offsets keep the size.
    s->offset_min = s->offset_min + shift * (1 / scale);
    s->offset_max = s->offset_max + shift * (1 / scale);
    PixelRect r = s->rect();
    r.x += shift.x;
    r.y += shift.y;
    s->set_resolved(r);
    return true;
}

}  // namespace fh
