#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"

namespace fh {

enum class ContactKind { trigger_enter, trigger_exit, collision_enter, collision_exit };

// One change of contact between two bodies during a step; body_a has the lower handle
// index. Point, normal and relative velocity are filled for collision_enter only.
struct ContactEvent {
    ContactKind kind = ContactKind::collision_enter;
    BodyId body_a;
    BodyId body_b;
    std::uint64_t user_a = 0;
    std::uint64_t user_b = 0;
    Vec3 point;              // world, between the two surfaces
    Vec3 normal;             // unit, from b towards a
    Vec3 relative_velocity;  // velocity of a minus velocity of b at the point, as they met
};

}  // namespace fh
