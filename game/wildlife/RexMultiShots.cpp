/*
 * Keeps one of three hit zones of a dinosaur open, with its marker, by the health of the
 * AttackingAI on the same object. The start hook closes everything; each frame with health above
 * zero then picks the phase and applies it through open(). The phase is not stored, so when no
 * threshold matches, the colliders and markers keep their last setting.
 */
#include "game/wildlife/RexMultiShots.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/wildlife/AttackingAI.h"

namespace fh {

const TypeInfo& RexMultiShots::static_type() {
    return define_type<RexMultiShots>("RexMultiShots", [](auto& t) {
        t.template base<Script>();
        t.field("body", &RexMultiShots::body);
        t.field("head", &RexMultiShots::head);
        t.field("lung", &RexMultiShots::lung);
        t.field("headImage", &RexMultiShots::headImage);
        t.field("bodyImage", &RexMultiShots::bodyImage);
        t.field("lungImage", &RexMultiShots::lungImage);
        t.field("CurrentHealth", &RexMultiShots::CurrentHealth);
        t.field("a", &RexMultiShots::a);
        t.field("b", &RexMultiShots::b);
        t.field("c", &RexMultiShots::c);
        t.op("DoubleDamge", &RexMultiShots::DoubleDamge);
    });
}

void RexMultiShots::on_start() {
    CurrentHealth = object().get_component<AttackingAI>();
    if (!CurrentHealth) log("RexMultiShots on " + object().path() + ": no AttackingAI on the object; its zones stay closed");
    open(false, false, false);
}

void RexMultiShots::on_frame() {
    if (CurrentHealth && CurrentHealth->health > 0) DoubleDamge();
}

void RexMultiShots::DoubleDamge() {
    if (!CurrentHealth) return;
    const float h = CurrentHealth->health;
    // Tested from the highest threshold down, each test relying on the one before having failed.
    // With a = 300, b = 200 and c = 100, health 300 opens the lung, 200 the head, and 100 changes
    // nothing.
    if (h > static_cast<float>(a))
        open(true, false, false);
    else if (h > static_cast<float>(b))
        open(false, true, false);
    else if (h > static_cast<float>(c))
        open(false, false, true);
    // At or below c: the last phase stays.
}

// Sets all three zones on each call, so opening one also closes the one before. The order is body,
// lung, head, unlike the fields' order, and swapped arguments would still compile.
void RexMultiShots::open(bool body_open, bool lung_open, bool head_open) {
    if (body) body->set_enabled(body_open);
    if (lung) lung->set_enabled(lung_open);
    if (head) head->set_enabled(head_open);
    if (bodyImage) bodyImage->set_active(body_open);
    if (lungImage) lungImage->set_active(lung_open);
    if (headImage) headImage->set_active(head_open);
}

}  // namespace fh
