/*
 * Carries one drag from begin() through move() to end(). begin() picks the receiving object, and
 * later events go to that same object wherever the pointer is; last_ holds the previous position
 * for the deltas.
 */
#include "engine/ui/DragRouter.h"

namespace fh {

bool DragRouter::has_receiver(const SceneObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<DragReceiver*>(c.get()) && c->active_and_enabled()) return true;
    return false;
}

bool DragRouter::deliver(SceneObject& o, Phase phase, const DragEvent& e) {
    ObjectRef ref(&o);
    bool any = false;
    // Index loop: a receiver may add components or destroy the object.
    for (size_t i = 0; ref && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        auto* r = dynamic_cast<DragReceiver*>(c);
        if (!r || !c->active_and_enabled()) continue;
        any = true;
        switch (phase) {
            case Phase::begin: r->on_drag_begin(e); break;
            case Phase::move: r->on_drag(e); break;
            case Phase::end: r->on_drag_end(e); break;
        }
    }
    return any;
}

std::string DragRouter::begin(SceneObject& widget, Vec2 position) {
    // A drag whose receiver has been destroyed doesn't block a new one.
    if (active_ && receiver_) return "a drag of " + receiver_->path() + " is in progress; end it first";
    active_ = false;
    if (widget.is_destroyed() || !widget.active_in_hierarchy()) return widget.path() + " is not active";
    SceneObject* target = &widget;
    while (target && !has_receiver(*target)) target = target->parent();
    if (!target) return "nothing on " + widget.path() + " or its parents receives drags";
    widget_ = &widget;
    receiver_ = target;
    // State is set before delivery, so a callback already sees the drag in progress.
    active_ = true;
    last_ = position;
    deliver(*target, Phase::begin, {position, {}});
    return "";
}

std::string DragRouter::move(Vec2 position) {
    SceneObject* target = receiver_.get();
    if (!active_ || !target) {
        active_ = false;
        return "no drag in progress";
    }
    // From (100, 50) to (110, 45) the delta is (10, -5).
    DragEvent e{position, position - last_};
    last_ = position;
    if (!deliver(*target, Phase::move, e)) return target->path() + " no longer receives drags";
    return "";
}

std::string DragRouter::end(Vec2 position) {
    SceneObject* target = receiver_.get();
    bool was_active = active_;
    // Cleared before delivery, so on_drag_end can begin another drag without this call wiping it.
    active_ = false;
    receiver_ = {};
    widget_ = {};
    if (!was_active || !target) return "no drag in progress";
    DragEvent e{position, position - last_};
    if (!deliver(*target, Phase::end, e)) return target->path() + " no longer receives drags";
    return "";
}

}  // namespace fh
