#pragma once
// The places where the game puts steps of its own into the framework: a system of the
// world, installed by whoever sets the world up (the session, a test), so each world has
// its own and none outlives it. An empty hook, or a world without hooks, does nothing. Per-weapon steps (the scope overlay in the frame work and the timed
// reload) are members of Weapon: frame_step, reload_begin_step, reload_end_step.
// The fade's step at full black is a sequence started by name (ScreenFade::black_sequence).

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace fh {

class Collider;
class SceneObject;
class Weapon;
class WeaponSet;

// What a fired shot or a striking arrow met.
struct ShotHit {
    Weapon* weapon = nullptr;      // the weapon that fired (null for an arrow whose bow is gone)
    SceneObject* object = nullptr;  // the object of the collider that was hit
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;  // m from the ray's start
    Vec3 direction;      // unit, along the shot
};

class ShooterHooks : public System {
public:
    // Every hit of a fired shot: after the hit rigid body was pushed, before the
    // framework's damage by layer (the game's shot dispatch by zone tag).
    std::function<void(const ShotHit&)> shot_dispatch;
    // An arrow striking something (the game's arrow dispatch).
    std::function<void(const ShotHit&)> arrow_dispatch;
    // First thing a weapon set does when it starts, before it arms its first weapon
    // (the armory's hand-over of the upgraded gun values, UpgradedValuesSet).
    std::function<void(WeaponSet&)> weapon_set_start;

    // The world's hooks, or null.
    static ShooterHooks* of(const World& world) { return world.find_system<ShooterHooks>(); }
};

}  // namespace fh
