#pragma once
// An arrow in flight: falls under gravity, points along its flight, and on striking a
// collider stops there, pushes a hit rigid body with the bow's force, runs the game's
// arrow dispatch (ShooterHooks::arrow_dispatch), then the damage by layer with the
// bow's damage. It sticks where it struck and goes after stick_seconds; an arrow that
// strikes nothing goes after life_seconds.
//
//   {"name": "Arrow", "components": [{"type": "ArrowProjectile", "gravity": 9.81}]}

#include "engine/core/Script.h"
#include "shooter/ShooterHooks.h"

namespace fh {

class ArrowProjectile : public Script {
    FH_COMPONENT(ArrowProjectile)
public:
    float gravity = 9.81f;      // authored; m/s²
    float life_seconds = 10;    // authored
    float stick_seconds = 10;   // authored
    int hit_mask = -1;          // authored; the bow's mask replaces it at launch

    Vec3 velocity;  // m/s
    bool flying = false;

    void launch(Vec3 velocity, Weapon* bow);
    void on_frame() override;

    // What it struck, once it has.
    bool struck() const { return struck_; }

private:
    void strike(const ShotHit& hit);

    Ref<Weapon> bow_;
    float damage_ = 0, force_ = 0;
    float age_ = 0;  // s in flight
    bool struck_ = false;
};

}  // namespace fh
