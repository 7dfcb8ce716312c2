/*
 * Flies an arrow by stepping it along its velocity each frame and casting a ray over the step.
 * launch() must come first, since on_frame() does nothing until flying is set. A hit passes to
 * strike(), which ends the flight, deals the effects and leaves the arrow stuck until its delayed
 * removal.
 */
#include "shooter/ArrowProjectile.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "shooter/ShotRay.h"
#include "shooter/Weapon.h"

namespace fh {

const TypeInfo& ArrowProjectile::static_type() {
    return define_type<ArrowProjectile>("ArrowProjectile", [](auto& t) {
        t.template base<Script>();
        t.field("gravity", &ArrowProjectile::gravity);
        t.field("life_seconds", &ArrowProjectile::life_seconds);
        t.field("stick_seconds", &ArrowProjectile::stick_seconds);
        t.field("hit_mask", &ArrowProjectile::hit_mask);
        t.field("velocity", &ArrowProjectile::velocity);
        t.field("flying", &ArrowProjectile::flying);
    });
}

// Copies the bow's values now, so a later change to the weapon doesn't alter an arrow in the air.
// With a null bow the authored hit_mask stays, and a fresh arrow has 0 damage and force.
void ArrowProjectile::launch(Vec3 v, Weapon* bow) {
    velocity = v;
    flying = true;
    bow_ = bow;
    if (bow) {
        damage_ = static_cast<float>(bow->damage);
        force_ = static_cast<float>(bow->force);
        hit_mask = bow->hit_mask;
    }
    age_ = 0;
}

void ArrowProjectile::on_frame() {
    if (!flying) return;
    const float dt = clock().delta();
    if (dt <= 0) return;
    age_ += dt;
    // Age is tested before the move, so an arrow that reaches its limit this frame can't strike
    // any more.
    if (age_ >= life_seconds) {
        flying = false;
        world().destroy(object());
        return;
    }
    const Vec3 step = velocity * dt;
    const float length = step.length();
    if (length <= 0) return;
    auto* physics = world().find_system<PhysicsSystem>();
    if (physics) {
        // The ray covers the whole step, so a fast arrow can't skip a thin collider: at 60 m/s and
        // a 0.02 s frame it checks 1.2 m.
        if (auto ray = physics->raycast(transform().position(), step / length, length,
                                        static_cast<std::uint32_t>(hit_mask))) {
            strike({bow_.get(), ray->object, ray->collider, ray->point, ray->normal, ray->distance, step / length});
            return;
        }
    }
    transform().set_position(transform().position() + step);
    // Gravity acts after the move, so it first shows in the next frame's step.
    velocity.y -= gravity * dt;
    if (velocity.length_squared() > 0) transform().set_rotation(Quat::look_rotation(velocity.normalized()));
}

void ArrowProjectile::strike(const ShotHit& hit) {
    // Stops on_frame() at its first test, so life_seconds no longer counts and only stick_seconds
    // decides the removal.
    flying = false;
    struck_ = true;
    transform().set_position(hit.point);
    push_hit_body(hit, force_);
    if (ShooterHooks* hooks = ShooterHooks::of(world()); hooks && hooks->arrow_dispatch) hooks->arrow_dispatch(hit);
    // The object may be gone after the dispatch and the damage, hence the is_destroyed() test
    // before the arrow is parented to it.
    apply_layer_damage(hit, damage_);
    // Stuck in what it hit: it moves with it from now on.
    if (hit.object && !hit.object->is_destroyed()) transform().set_parent(&hit.object->transform(), true);
    world().destroy(object(), stick_seconds);
}

}  // namespace fh
