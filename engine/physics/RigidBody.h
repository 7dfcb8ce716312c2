#pragma once
// Makes the first collider on its object a moving body. Dynamic: the simulation moves
// it and its object follows after each step. Kinematic: it follows its object and
// pushes what is in its way. Colliders on objects below it follow as kinematic parts.
//
//   {"type": "RigidBody", "mass": 2, "kinematic": false, "gravity": true}
//
// Fields may be set directly; the next physics step applies them.

#include "engine/core/Component.h"
#include "engine/physics/BodyDesc.h"

namespace fh {

class Collider;
class PhysicsSystem;

class RigidBody : public Component {
    FH_COMPONENT(RigidBody)
public:
    float mass = 1;           // authored; kg, above 0
    bool kinematic = false;   // authored
    bool use_gravity = true;  // authored as "gravity"

    // Dynamic bodies only: a force acts over the next step, an impulse at once.
    void add_force(Vec3 amount, ForceMode mode = ForceMode::force);
    Vec3 velocity() const;  // m/s; a kinematic body's from its last move
    void set_velocity(Vec3 v);
    bool sleeping() const;

    // The collider that is this body, or null while it has none in the world.
    Collider* collider() const { return driven_; }
    // Enabled on an active object: it moves its colliders.
    bool joined() const { return joined_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsSystem;
    bool usable(const char* call) const;

    PhysicsSystem* system_ = nullptr;  // set while enabled on an active object
    Collider* driven_ = nullptr;
    bool joined_ = false;
    mutable bool warned_ = false;
};

}  // namespace fh
