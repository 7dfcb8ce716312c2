#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"

namespace fh {

struct RayHit {
    Vec3 point;
    Vec3 normal;          // unit, on the surface that was hit
    float distance = 0;   // metres from the ray's start
    BodyId body;
    std::uint64_t user_value = 0;
};

}  // namespace fh
