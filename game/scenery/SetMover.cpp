/*
 * Glides a menu marker towards a destination in the physics step, while the frame hook runs an
 * independent countdown that hides the line. on_start picks the first destination from a stored
 * preference and finds the line; MoveItBaiby later replaces the destination and shows the line.
 * The steps share destination, IsMoving and currenttime.
 */
#include "game/scenery/SetMover.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/WidgetPlace.h"
#include "game/armory/HandelTextFile.h"
#include "game/hunt/Environments.h"

namespace fh {

const TypeInfo& SetMover::static_type() {
    return define_type<SetMover>("SetMover", [](auto& t) {
        t.template base<Script>();
        t.field("destination", &SetMover::destination);
        t.field("IsMoving", &SetMover::IsMoving);
        t.field("time", &SetMover::time);
        t.field("currenttime", &SetMover::currenttime);
        t.field("linecanvas", &SetMover::linecanvas);
        t.op("MoveItBaiby", &SetMover::MoveItBaiby);
    });
}

void SetMover::on_start() {
    // 1. Head for the highlighted environment; other values keep the editor's choice.
    IsMoving = false;
    if (HandelTextFile* armory = HandelTextFile::instance.get()) {
        Button* chosen = nullptr;
        switch (prefs().get_int(keys::LastEnviernment)) {
        case 0: chosen = armory->Mb.get(); break;
        case 1: chosen = armory->Ib.get(); break;
        case 2: chosen = armory->Fb.get(); break;
        default: break;
        }
        // A button reference that resolves to nothing also leaves the authored destination in
        // place.
        if (chosen) destination = ObjectRef(&chosen->object());
    }
    currenttime = time;
    IsMoving = true;
    if (SceneObject* line = world().find_by_tag("Line1")) linecanvas = line->get_component<CanvasGroup>();
    set_line_alpha(0);
}

void SetMover::on_frame() {
    // 2. A free-running countdown: the line hides at each expiry.
    if (currenttime > 0) {
        currenttime -= clock().delta();
    } else {
        currenttime = time;
        set_line_alpha(0);
    }
}

void SetMover::on_physics_step() {
    // 4. Glide a share of the way each step.
    SceneObject* to = destination.get();
    // An empty destination, or one whose object is gone, leaves the marker where it is.
    if (IsMoving && to) {
        // A share of the remaining way, not a fixed speed: a step of 0.02 s gives 0.05, so 100
        // units left become 95, then 90.25. The marker slows as it nears.
        const float t = clock().fixed_step() * 2.5f;
        if (object().get_component<ScreenRect>()) {
            const auto from = widget_point(object());
            const auto at = widget_point(*to);
            // Moves only when both ends have a widget point.
            if (from && at) move_widget_to(object(), *from + (*at - *from) * t);
        } else {
            transform().set_position(lerp(transform().position(), to->transform().position(), t));
        }
    }
    if (currenttime == 0) currenttime = time;
}

void SetMover::MoveItBaiby(SceneObject* destinationTransform) {
    // 3. A button names itself as the new destination.
    destination = ObjectRef(destinationTransform);
    // The countdown is not restarted here, so the line stays for whatever is left of the current
    // round: with 0.4 s to go, it hides after 0.4 s.
    IsMoving = true;
    set_line_alpha(1);
}

void SetMover::set_line_alpha(float a) {
    if (CanvasGroup* line = linecanvas.get()) line->set_alpha(a);
}

}  // namespace fh
