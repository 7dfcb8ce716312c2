#pragma once
// What a body is made of when it is added to a PhysicsWorld, and its pose.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Shape.h"

namespace fh {

// Pose of the body's own origin (the shape's center offset is applied inside).
struct BodyPose {
    Vec3 position;
    Quat rotation;
};

struct BodyDesc {
    Shape shape;
    Vec3 position;
    Quat rotation;
    int layer = 0;              // 0..31
    bool trigger = false;       // overlaps are reported, nothing collides with it
    float mass = 0;             // kg; 0 makes a static body
    bool kinematic = false;     // moved only by set_transform, pushes dynamic bodies
    std::uint64_t user_value = 0;  // handed back in hits and contacts
    bool enabled = true;        // a disabled body is out of the world until enabled
    // Contacts that cannot matter are never tested: bodies of one nonzero group never
    // meet (the colliders of one moving thing), nor two bodies that do not move on their
    // own (static or kinematic) when neither is a trigger or has listeners.
    std::uint64_t group = 0;
    bool listened = true;  // someone handles its contacts
};

enum class ForceMode {
    force,    // newtons, applied over the next step
    impulse,  // newton-seconds, changes the velocity at once
};

}  // namespace fh
