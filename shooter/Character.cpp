/*
 * Runs a character's health and its simple walking. Orders only set state: Command() toggles
 * following and go_to() stores a destination, and on_frame() then walks towards whichever applies,
 * the destination first. Death clears both orders, and the alive() tests keep a dead character
 * from taking new ones or moving.
 */
#include "shooter/Character.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "shooter/Movement.h"

namespace fh {

const TypeInfo& Character::static_type() {
    return define_type<Character>("Character", [](auto& t) {
        t.template base<Script>();
        t.field("hit_points", &Character::hit_points);
        t.field("faction", &Character::faction);
        t.field("follows_on_use", &Character::follows_on_use);
        t.field("walk_speed", &Character::walk_speed);
        t.field("follow_distance", &Character::follow_distance);
        t.field("arrive_radius", &Character::arrive_radius);
        t.field("behind_cosine", &Character::behind_cosine);
        t.field("ground_mask", &Character::ground_mask);
        t.field("player", &Character::player);
        t.field("following", &Character::following);
        t.op("Command", &Character::Command);
        t.op("ApplyDamage", &Character::ApplyDamage);
    });
}

void Character::on_start() {
    if (!player)
        if (auto* m = world().find_component<Movement>()) player = &m->object();
}

SceneObject* Character::player_object() const { return player.get(); }

// The first test makes "Die" go out once per death, since hits on a dead character return early.
// hit_points may end below 0.
void Character::apply_damage(float amount) {
    if (!alive()) return;
    hit_points -= amount;
    if (alive()) return;
    following = false;
    has_destination = false;
    object().send_message("Die");
}

bool Character::player_behind() const {
    const SceneObject* p = player_object();
    if (!p) return false;
    Vec3 to = p->transform().position() - transform().position();
    to.y = 0;
    Vec3 fwd = transform().forward();
    fwd.y = 0;
    // With the player straight above or below there is no direction to compare, and normalizing
    // would divide by almost zero.
    if (to.length_squared() < 1e-8f || fwd.length_squared() < 1e-8f) return false;
    return dot(fwd.normalized(), to.normalized()) < behind_cosine;
}

// Also drops any destination. A follower that was sent to a point still has following set, so the
// first command makes it stand still and the next makes it follow again.
void Character::Command() {
    if (!alive() || faction != 1 || !follows_on_use) return;
    following = !following;
    has_destination = false;
}

// Leaves following as it is. The destination isn't cleared on arrival, which is what holds the
// character there.
void Character::go_to(Vec3 point) {
    if (!alive()) return;
    destination = point;
    has_destination = true;
}

void Character::on_frame() {
    if (!alive()) return;
    // A point it was sent to comes first; it waits there until ordered again.
    if (has_destination)
        walk_towards(destination, arrive_radius);
    else if (following)
        if (const SceneObject* p = player_object()) walk_towards(p->transform().position(), follow_distance);
}

// Walks on the ground plane and stops stop_at short of the target; inside that distance it neither
// moves nor turns.
void Character::walk_towards(Vec3 target, float stop_at) {
    Vec3 pos = transform().position();
    Vec3 d = target - pos;
    d.y = 0;
    const float dist = d.length();
    if (dist <= stop_at) return;
    const Vec3 dir = d / dist;
    // The smaller value prevents overshoot: 5 m away with stop_at 3 leaves 2 m to go, and at 3 m/s
    // a 0.02 s frame covers 0.06 m of it.
    pos = pos + dir * std::min(dist - stop_at, walk_speed * clock().delta());
    // Keep to the ground where there is some.
    if (const auto* physics = world().find_system<PhysicsSystem>())
        if (auto g = physics->raycast(pos + Vec3{0, 1, 0}, Vec3{0, -1, 0}, 3, static_cast<std::uint32_t>(ground_mask)))
            pos.y = g->point.y;
    // The ground ray starts 1 m above the new position and is 3 m long, so it finds ground up to 1
    // m higher or 2 m lower. Without a hit the height stays unchanged.
    transform().set_position(pos);
    transform().set_rotation(Quat::look_rotation(dir));
}

}  // namespace fh
