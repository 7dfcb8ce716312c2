/*
 * Turns trees of canvases and widgets into pixel rects, and finds the widget under a point. live_
 * follows canvases as they are enabled and disabled; resolve() picks the roots out of it into
 * canvases_, then walks down from each one, handing children their parent's rect. rect_of() and
 * widget_at() only read the rects stored by that walk, so their answers are as old as the last
 * resolve(). The hit walk starts from the last canvas and the last child, and asks children before
 * their parent.
 */
#include "engine/ui/ScreenLayout.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragReceiver.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace fh {

namespace {

// Starts at the parent, so a canvas does not count as lying under itself.
bool under_canvas(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->get_component<Canvas>()) return true;
    return false;
}

// A group on the object itself that shuts it and everything under it to touches: not
// interactable, not blocking, or see-through (a thumb cannot aim at what it cannot see).
bool group_shuts(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            g && g->enabled() && (!g->interactable || !g->blocks_touches || g->alpha() <= 0))
            return true;
    return false;
}

}  // namespace

ScreenLayout::ScreenLayout(World& world) : world_(world) {
    live_.reserve(8);
    canvases_.reserve(8);
    for (const auto& o : world_.objects())
        if (Canvas* c = o->get_component<Canvas>(); c && !o->is_destroyed() && c->active_and_enabled()) live_.emplace_back(c);
}

void ScreenLayout::add_canvas(Canvas& c) {
    // A canvas the constructor already found may be added again; a second entry would lay it out
    // and search it twice.
    for (const Ref<Canvas>& r : live_)
        if (r.get() == &c) return;
    live_.emplace_back(&c);
}

void ScreenLayout::remove_canvas(Canvas& c) {
    // Entries whose canvas is gone are swept out as well. canvases_ keeps its own entry until the
    // next resolve(), which is why widget_at() tests each one again.
    std::erase_if(live_, [&c](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

void ScreenLayout::set_screen_size(int width, int height) {
    if (width < 1 || height < 1) {
        log_line("screen layout: a screen of " + std::to_string(width) + "x" + std::to_string(height) + " is refused");
        return;
    }
    width_ = width;
    height_ = height;
    resolve();
}

void ScreenLayout::set_safe_area(const Inset& inset) {
    inset_ = {std::max(0.0f, inset.left), std::max(0.0f, inset.right), std::max(0.0f, inset.bottom),
              std::max(0.0f, inset.top)};
    resolve();
}

void ScreenLayout::resolve() {
    canvases_.clear();
    for (const Ref<Canvas>& c : live_)
        if (c && !under_canvas(*c.object())) canvases_.push_back(c);
    // Insertion sort: stable, allocates nothing, and there are a handful of canvases.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sort_order < canvases_[j - 1]->sort_order; --j)
            std::swap(canvases_[j], canvases_[j - 1]);

    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Insets that add up to more than the screen leave an empty rect, not a negative one.
    const PixelRect screen{inset_.left, inset_.bottom, std::max(0.0f, w - inset_.left - inset_.right),
                           std::max(0.0f, h - inset_.bottom - inset_.top)};
    for (const Ref<Canvas>& c : canvases_) {
        const Vec2 ref = c->reference_resolution;
        const float ref_short = std::min(ref.x, ref.y);
        // The short sides are compared, so turning the screen keeps the scale: a 1280×720
        // reference gives 1080 / 720 = 1.5 on 1920×1080 and on 1080×1920. The inset plays no part
        // in it.
        const float scale = ref_short > 0 ? std::min(w, h) / ref_short : 1.0f;
        c->set_resolved(screen, scale);
        resolve_children(*c.object(), screen, scale);
    }
}

void ScreenLayout::resolve_children(SceneObject& o, const PixelRect& rect, float scale) {
    for (Transform* t : o.transform().children()) {
        SceneObject& child = t->object();
        PixelRect r = rect;
        if (auto* sr = child.get_component<ScreenRect>()) {
            r = sr->place(rect, scale);
            // A widget's own scale grows it about its pivot (a selected card stands out).
            const Vec3 k = child.transform().local_scale();
            if (k.x != 1 || k.y != 1) {
                // The pivot point stays put while the sides grow: x 0, width 100, pivot 0.5 and k
                // 1.2 give p = 50, then x = 50 - 60 = -10 and width 120. Children are placed in
                // the grown rect, but their offsets and sizes still use the plain canvas scale.
                const Vec2 p{r.x + sr->pivot.x * r.width, r.y + sr->pivot.y * r.height};
                r = {p.x - sr->pivot.x * r.width * k.x, p.y - sr->pivot.y * r.height * k.y, r.width * k.x, r.height * k.y};
            }
            sr->set_resolved(r);
        }
        // A nested canvas takes the rect and scale handed down to it; its own reference resolution
        // is not used.
        if (auto* c = child.get_component<Canvas>()) c->set_resolved(r, scale);
        resolve_children(child, r, scale);
    }
}

std::optional<PixelRect> ScreenLayout::rect_of(const SceneObject& o) const {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        // A ScreenRect on a root canvas is never placed by resolve(), so it is passed over for the
        // canvas's own rect.
        if (auto* sr = p->get_component<ScreenRect>(); sr && under_canvas(*p)) return sr->rect();
        if (auto* c = p->get_component<Canvas>()) return c->rect();
    }
    return std::nullopt;
}

bool ScreenLayout::takes_touches(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        Component* comp = c.get();
        if (auto* b = dynamic_cast<Button*>(comp)) {
            // A button that is not interactable does not end the search: a blocking image on the
            // same object can still take the touch.
            if (b->interactable) return true;
        } else if (auto* sl = dynamic_cast<Slider*>(comp)) {
            if (sl->interactable) return true;
        } else if (dynamic_cast<Scrollbar*>(comp) || dynamic_cast<DragReceiver*>(comp)) {
            return true;
        } else if (auto* img = dynamic_cast<Image*>(comp); img && img->blocks_touches) {
            return true;
        }
    }
    return false;
}

SceneObject* ScreenLayout::hit(SceneObject& o, const PixelRect& rect, Vec2 position) const {
    const auto& children = o.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        SceneObject& child = (*it)->object();
        if (child.is_destroyed() || !child.active_in_hierarchy() || group_shuts(child)) continue;
        const auto* sr = child.get_component<ScreenRect>();
        // The child is searched even when the position lies outside this rect, since children may
        // stick out of their parent.
        if (SceneObject* found = hit(child, sr ? sr->rect() : rect, position)) return found;
    }
    if (rect.contains(position) && !o.get_component<Canvas>() && takes_touches(o)) return &o;
    return nullptr;
}

SceneObject* ScreenLayout::widget_at(Vec2 position) const {
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* c = it->get();
        if (!c || !c->active_and_enabled() || group_shuts(c->object())) continue;
        if (SceneObject* found = hit(c->object(), c->rect(), position)) return found;
    }
    return nullptr;
}

}  // namespace fh
