#pragma once
// The closest thing a ray met among the scene's colliders.

#include "engine/core/Math.h"

namespace fh {

class Collider;
class SceneObject;

struct RaycastHit {
    Vec3 point;                     // world
    Vec3 normal;                    // unit, on the surface that was hit
    float distance = 0;             // m from the ray's start
    Collider* collider = nullptr;   // never null in a hit
    SceneObject* object = nullptr;  // the collider's object
};

}  // namespace fh
