/*
 * Ties each touch to the widget it went down on until it ends. began() asks the layout for that
 * widget and records it in a slot with the kind of handling it gets; moved() and ended() look the
 * slot up by touch id and act on the recorded kind, wherever the finger is by then. Widgets are
 * held through ObjectRef and fetched anew for each event, since scripts may destroy them in
 * between. before_frame() feeds in the input system's touches, and release_all() lets go of them
 * on a scene switch or at destruction.
 */
#include "engine/ui/TouchRouter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragReceiver.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace fh {

namespace {

enum class Phase { begin, move, end };

bool has_receiver(const SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<DragReceiver*>(c.get()) && c->active_and_enabled()) return true;
    return false;
}

void deliver(SceneObject& o, Phase phase, const DragEvent& e) {
    // Tested before o is touched on each pass, because o is a plain reference and a receiver may
    // have destroyed the object.
    ObjectRef ref(&o);
    // Index loop: a receiver may add components or destroy the object.
    for (size_t i = 0; ref && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        auto* r = dynamic_cast<DragReceiver*>(c);
        if (!r || !c->active_and_enabled()) continue;
        switch (phase) {
            case Phase::begin: r->on_drag_begin(e); break;
            case Phase::move: r->on_drag(e); break;
            case Phase::end: r->on_drag_end(e); break;
        }
    }
}

// 0…1 along a rect in a direction.
float along(const PixelRect& r, Vec2 p, bool vertical, bool reversed) {
    const float len = vertical ? r.height : r.width;
    // Avoids dividing by zero; an empty rect gives 0 even when reversed.
    if (len <= 0) return 0;
    float t = std::clamp(((vertical ? p.y - r.y : p.x - r.x)) / len, 0.0f, 1.0f);
    return reversed ? 1 - t : t;
}

}  // namespace

TouchRouter::~TouchRouter() { release_all(); }

TouchRouter::Slot* TouchRouter::find(int id) {
    // used is tested as well as the id, because a cleared slot has id 0, which a touch may have
    // too.
    for (Slot& s : slots_)
        if (s.used && s.id == id) return &s;
    return nullptr;
}

SceneObject* TouchRouter::widget_of(int touch_id) const {
    for (const Slot& s : slots_)
        if (s.used && s.id == touch_id) return s.widget.get();
    return nullptr;
}

void TouchRouter::before_frame(float) {
    for (const Touch& t : input_.touches()) {
        switch (t.phase) {
            case TouchPhase::began: began(t.id, t.position); break;
            case TouchPhase::moved: moved(t.id, t.position); break;
            case TouchPhase::ended: ended(t.id, t.position); break;
            case TouchPhase::stationary: break;
        }
    }
}

void TouchRouter::began(int id, Vec2 position) {
    if (Slot* old = find(id)) ended(old->id, position);  // a lost end: let go first
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.used; });
    // The touch is dropped whole: its later moves and its end find no slot and do nothing.
    if (free == slots_.end()) return;  // more fingers than a hand has
    Slot& s = *free;
    s = Slot{};
    s.used = true;
    s.id = id;
    s.last = position;
    SceneObject* w = layout_.widget_at(position);
    // The slot stays taken with no widget, so a finger that went down on nothing does not pick up
    // a widget it later slides onto.
    if (!w) return;
    s.widget = w;
    // A widget may have been hit for another component, such as a blocking image, so the button's
    // own state is checked again here.
    if (auto* b = w->get_component<Button>(); b && b->interactable && b->enabled()) {
        s.kind = Kind::button;
        b->set_held_down(true);
        if (b->has_hold()) b->hold(true);
    } else if (auto* sl = w->get_component<Slider>(); sl && sl->interactable) {
        s.kind = Kind::slider;
        // The value jumps to the finger at once, without waiting for a move.
        follow(s.kind, w, position);
    } else if (w->get_component<Scrollbar>()) {
        s.kind = Kind::scrollbar;
        follow(s.kind, w, position);
    } else {
        // The nearest object upwards with an active receiver gets the whole drag, so a picture
        // inside a drag area does not break it.
        SceneObject* target = w;
        while (target && !has_receiver(*target)) target = target->parent();
        if (!target) return;  // a panel that only blocks
        s.kind = Kind::drag;
        s.receiver = target;
        deliver(*target, Phase::begin, {position, {}});
    }
}

void TouchRouter::follow(Kind kind, SceneObject* w, Vec2 position) {
    if (!w || !w->active_in_hierarchy()) return;
    const auto rect = layout_.rect_of(*w);
    if (!rect) return;
    if (kind == Kind::slider) {
        auto* slider = w->get_component<Slider>();
        if (!slider || !slider->enabled()) return;
        const auto d = slider->direction;
        const bool vertical = d == Slider::Direction::bottom_to_top || d == Slider::Direction::top_to_bottom;
        const bool reversed = d == Slider::Direction::right_to_left || d == Slider::Direction::top_to_bottom;
        const float t = along(*rect, position, vertical, reversed);
        // For a range of 10 to 20, a touch a quarter of the way along gives 10 + 0.25 * 10 = 12.5,
        // which set_value() then rounds if the slider takes whole numbers only.
        slider->set_value(slider->min() + t * (slider->max() - slider->min()));
    } else if (kind == Kind::scrollbar) {
        auto* bar = w->get_component<Scrollbar>();
        if (!bar || !bar->enabled()) return;
        const bool vertical = rect->height > rect->width;  // a tall bar runs from the top down
        // On a bar 200 high with its bottom at y 100, a touch at y 250 is 0.75 of the way up and
        // gives 1 - 0.75 = 0.25.
        bar->set_value(along(*rect, position, vertical, vertical));
    }
}

void TouchRouter::moved(int id, Vec2 position) {
    Slot* s = find(id);
    if (!s) return;
    // Taken before last is overwritten, so each delta covers just the way since the previous
    // event.
    const Vec2 delta = position - s->last;
    s->last = position;
    if (s->kind == Kind::slider || s->kind == Kind::scrollbar) {
        follow(s->kind, s->widget.get(), position);
    } else if (s->kind == Kind::drag) {
        if (SceneObject* r = s->receiver.get()) deliver(*r, Phase::move, {position, delta});
    }
}

void TouchRouter::ended(int id, Vec2 position) {
    Slot* s = find(id);
    if (!s) return;
    // Copied and cleared before any widget is called, so a callback that leads back into the
    // router finds this touch already over.
    Slot done = *s;
    *s = Slot{};
    const Vec2 delta = position - done.last;
    SceneObject* w = done.widget.get();
    if (done.kind == Kind::button && w) {
        auto* b = w->get_component<Button>();
        if (!b) return;
        b->set_held_down(false);
        if (b->has_hold()) {
            b->hold(false);
            // A button with a hold gets its release instead of a click.
            return;
        }
        // A press counts when the finger lifts on the button it went down on.
        if (layout_.widget_at(position) == w) b->click();
    } else if (done.kind == Kind::slider || done.kind == Kind::scrollbar) {
        follow(done.kind, w, position);
    } else if (done.kind == Kind::drag) {
        if (SceneObject* r = done.receiver.get()) deliver(*r, Phase::end, {position, delta});
    }
}

void TouchRouter::release_all() {
    // Held buttons are released without a click; sliders and scrollbars keep their value, and drag
    // receivers get no end event from here.
    for (Slot& s : slots_) {
        if (s.used && s.kind == Kind::button)
            if (SceneObject* w = s.widget.get())
                if (auto* b = w->get_component<Button>()) {
                    b->set_held_down(false);
                    if (b->has_hold()) b->hold(false);  // nothing stays held by a finger that is gone
                }
        s = Slot{};
    }
}

}  // namespace fh
