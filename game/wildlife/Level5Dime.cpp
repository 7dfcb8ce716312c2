/*
 * Keeps one of two hit zones of a dinosaur open, with its matching marker, by the health read from
 * the AttackingAI on the same object. The start hook closes both zones and hides both markers;
 * after that each frame with health above zero applies the phase again. No phase is stored: the
 * colliders and markers themselves hold it, which is how health below b can leave things as they
 * were.
 */
#include "game/wildlife/Level5Dime.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/wildlife/AttackingAI.h"

namespace fh {

namespace {
void set_zone(const Ref<BoxCollider>& zone, bool open) {
    if (zone) zone->set_enabled(open);
}
void set_shown(const ObjectRef& marker, bool shown) {
    if (marker) marker->set_active(shown);
}
}  // namespace

const TypeInfo& Level5Dime::static_type() {
    return define_type<Level5Dime>("Level5Dime", [](auto& t) {
        t.template base<Script>();
        t.field("body", &Level5Dime::body);
        t.field("head", &Level5Dime::head);
        t.field("headImage", &Level5Dime::headImage);
        t.field("bodyImage", &Level5Dime::bodyImage);
        t.field("CurrentHealth", &Level5Dime::CurrentHealth);
        t.field("a", &Level5Dime::a);
        t.field("b", &Level5Dime::b);
        t.op("DoubleDamge", &Level5Dime::DoubleDamge);
    });
}

void Level5Dime::on_start() {
    CurrentHealth = object().get_component<AttackingAI>();
    if (!CurrentHealth) log("Level5Dime on " + object().path() + ": no AttackingAI on the object; its zones stay closed");
    set_zone(body, false);
    set_zone(head, false);
    set_shown(headImage, false);
    set_shown(bodyImage, false);
}

void Level5Dime::on_frame() {
    if (CurrentHealth && CurrentHealth->health > 0) DoubleDamge();
}

void Level5Dime::DoubleDamge() {
    if (!CurrentHealth) return;
    const float h = CurrentHealth->health;
    // With a = 100 and b = 40, health 101 opens the body, 100 already opens the head, 40 still
    // does, and 39 takes neither branch.
    if (h > static_cast<float>(a)) {
        set_zone(body, true);
        set_zone(head, false);
        set_shown(bodyImage, true);
        set_shown(headImage, false);
    } else if (h >= static_cast<float>(b)) {
        set_zone(body, false);
        set_zone(head, true);
        set_shown(bodyImage, false);
        set_shown(headImage, true);
    }
    // Below b: the last phase stays.
}

}  // namespace fh
