/*
 * Turns a hit on a tagged collider into a call on the animal script behind it. install() puts the
 * two handlers into the hooks; a shot first tries the zones it shares with arrows, then those that
 * take damage or count hits, while an arrow ends after the shared ones. A tagged object without
 * the expected script is left alone.
 */
#include "game/wildlife/ShotDispatch.h"

#include "engine/core/SceneObject.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/AttackingBeastAI.h"
#include "game/wildlife/OtherAnimalAI.h"
#include "game/wildlife/SurvivalAI.h"
#include "shooter/ShooterHooks.h"
#include "shooter/Weapon.h"

namespace fh {

namespace {
// The calls shots and arrows have in common; true when the tag was one of them.
bool untargeted_zone(SceneObject& o) {
    if (o.compare_tag("OtherAnimal")) {
        if (auto* animal = o.get_component<OtherAnimalAI>()) animal->BodyDeath();
        // True even when no script was found: the tag alone settles the matter, and shot() tests
        // no further tags.
        return true;
    }
    if (o.compare_tag("Body")) {
        if (auto* animal = o.get_component<SurvivalAI>()) animal->BodyDeath();
        return true;
    }
    if (o.compare_tag("Head")) {
        if (auto* animal = o.get_component_in_parent<SurvivalAI>()) animal->HedDeath();
        return true;
    }
    return false;
}
}  // namespace

void ShotDispatch::install(ShooterHooks& hooks) {
    hooks.shot_dispatch = &ShotDispatch::shot;
    hooks.arrow_dispatch = &ShotDispatch::arrow;
}

void ShotDispatch::shot(const ShotHit& hit) {
    if (!hit.object) return;
    SceneObject& o = *hit.object;
    if (untargeted_zone(o)) return;

    // A hit without a weapon still reaches the dinosaur's script, with a damage of 0.
    const float damage = hit.weapon ? static_cast<float>(hit.weapon->damage) : 0.0f;
    if (o.compare_tag("AttackBody")) {
        if (auto* dino = o.get_component<AttackingAI>()) dino->BodyDeath(damage);
    } else if (o.compare_tag("AttackHead")) {
        if (auto* dino = o.get_component_in_parent<AttackingAI>()) dino->HedDeath(damage);
    } else if (o.compare_tag("LungShot")) {
        if (auto* dino = o.get_component_in_parent<AttackingAI>()) dino->LungDeath(damage);
    } else if (o.compare_tag("AttackHeadBeast")) {
        if (auto* beast = o.get_component_in_parent<AttackingBeastAI>()) beast->HedDeath();
    } else if (o.compare_tag("AttackBodyBeast")) {
        // A body hit on the beast is only counted here; no damage is passed on.
        if (auto* beast = o.get_component_in_parent<AttackingBeastAI>()) ++beast->HitBody;
    }
}

void ShotDispatch::arrow(const ShotHit& hit) {
    if (hit.object) untargeted_zone(*hit.object);
}

}  // namespace fh
