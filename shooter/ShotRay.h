#pragma once
// The ray of a fired shot. It starts at the camera and runs along the weapon's
// look direction for the weapon's range, against the layers of its mask. On a hit, in
// this order:
//   1. a rigid body that moves the hit collider gets an impulse of the weapon's force
//      along the shot;
//   2. the game's shot dispatch runs (ShooterHooks::shot_dispatch);
//   3. the framework's damage by layer: a character on layer 13 (or the character that
//      a body part there names) loses the weapon's damage in hit points;
//   4. the player object gets the named message "UpdateHitTime".

#include <optional>

#include "shooter/ShooterHooks.h"

namespace fh {

class World;

constexpr int character_layer = 13;

// Casts and handles the weapon's shot; the hit, or empty on a miss (or without physics).
std::optional<ShotHit> fire_hit_ray(Weapon& weapon);

// Steps 1 and 3 for a hit made some other way (an arrow): the push and the damage by layer.
void push_hit_body(const ShotHit& hit, float force);
void apply_layer_damage(const ShotHit& hit, float damage);

}  // namespace fh
