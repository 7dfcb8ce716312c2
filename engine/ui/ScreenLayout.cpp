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

bool under_canvas(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->get_component<Canvas>()) return true;
    return false;
}

// A group on the object itself that shuts it and everything under it.
bool group_shuts(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && (!g->interactable || !g->blocks_touches))
            return true;
    return false;
}

}  // namespace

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
    // Every object is looked at each frame: by the engine's own type table, which is a
    // few pointer compares, where a dynamic cast compares type names.
    const TypeInfo& canvas = Canvas::static_type();
    for (const auto& o : world_.objects()) {
        if (o->is_destroyed()) continue;
        if (auto* c = static_cast<Canvas*>(o->get_component(canvas)); c && !under_canvas(*o))
            canvases_.emplace_back(c);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sort_order < b->sort_order; });

    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const PixelRect screen{inset_.left, inset_.bottom, std::max(0.0f, w - inset_.left - inset_.right),
                           std::max(0.0f, h - inset_.bottom - inset_.top)};
    for (const Ref<Canvas>& c : canvases_) {
        const Vec2 ref = c->reference_resolution;
        const float ref_short = std::min(ref.x, ref.y);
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
            sr->set_resolved(r);
        }
        if (auto* c = child.get_component<Canvas>()) c->set_resolved(r, scale);
        resolve_children(child, r, scale);
    }
}

std::optional<PixelRect> ScreenLayout::rect_of(const SceneObject& o) const {
    for (const SceneObject* p = &o; p; p = p->parent()) {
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
            if (b->interactable) return true;
        } else if (dynamic_cast<Slider*>(comp) || dynamic_cast<Scrollbar*>(comp) || dynamic_cast<DragReceiver*>(comp)) {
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
