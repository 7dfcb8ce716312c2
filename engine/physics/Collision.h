#pragma once
// What a script is told of a collision that began or ended: the other collider and
// where they met. Point, normal and relative velocity are filled at the start only.

#include "engine/core/Math.h"

namespace fh {

class Collider;
class RigidBody;
class SceneObject;

struct Collision {
    Collider* collider = nullptr;      // the other one
    SceneObject* object = nullptr;     // the other one's object
    RigidBody* rigid_body = nullptr;   // what moves the other one, if anything does
    Vec3 point;                        // world, between the two surfaces
    Vec3 normal;                       // unit, from the other one towards this one
    Vec3 relative_velocity;            // m/s, this one's velocity minus the other's, as they met

    Collider& other() const { return *collider; }
};

}  // namespace fh
