/*
 * Turns one shot into a hit record and its effects on what was struck. fire_hit_ray uses the
 * weapon's shot_origin and look_direction as they stand, so the caller refreshes them first, as
 * Weapon does with update_aim before both of its casts. The two helpers need only a ShotHit, so
 * other sources of hits can call them with a force and damage of their own.
 */
#include "shooter/ShotRay.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "shooter/Character.h"
#include "shooter/CharacterPart.h"
#include "shooter/Weapon.h"

namespace fh {

void push_hit_body(const ShotHit& hit, float force) {
    if (!hit.collider || force == 0) return;
    RigidBody* body = hit.collider->attached_rigid_body();
    // The direction is unit length, so a force of 300 is an impulse of 300 N·s at any distance.
    if (body && !body->kinematic) body->add_force(hit.direction * force, ForceMode::impulse);
}

void apply_layer_damage(const ShotHit& hit, float damage) {
    SceneObject* o = hit.object;
    if (!o || o->layer() != character_layer) return;
    // A body part takes the hit in place of the character; the return keeps one shot from counting
    // twice.
    if (auto* part = o->get_component<CharacterPart>()) {
        part->take_hit(damage);
        return;
    }
    if (auto* c = o->get_component_in_parent<Character>()) c->apply_damage(damage);
}

std::optional<ShotHit> fire_hit_ray(Weapon& weapon) {
    auto* physics = weapon.world().find_system<PhysicsSystem>();
    if (!physics) {
        static bool warned = false;
        if (!warned) log_line("Weapon on " + weapon.object().path() + ": no physics system; shots hit nothing");
        warned = true;
        return std::nullopt;
    }
    const Vec3 dir = weapon.look_direction.normalized();
    // Past this test dir is a real direction, which push_hit_body relies on for its strength.
    if (dir.length_squared() == 0 || weapon.range <= 0) return std::nullopt;
    auto ray = physics->raycast(weapon.shot_origin, dir, weapon.range, static_cast<std::uint32_t>(weapon.hit_mask));
    if (!ray) return std::nullopt;

    ShotHit hit{&weapon, ray->object, ray->collider, ray->point, ray->normal, ray->distance, dir};
    push_hit_body(hit, static_cast<float>(weapon.force));
    if (ShooterHooks* hooks = ShooterHooks::of(weapon.world()); hooks && hooks->shot_dispatch) hooks->shot_dispatch(hit);
    apply_layer_damage(hit, static_cast<float>(weapon.damage));
    if (SceneObject* player = weapon.player_object()) player->send_message("UpdateHitTime");
    return hit;
}

}  // namespace fh
