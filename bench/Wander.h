#pragma once
// The walk of the wandering animals in the benchmarks: from where one stands, the next
// spot 20-60 m off in any direction, inside the 390 m square of the hunt's ground. The
// draws repeat run after run, so figures compare.

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace fh::bench {

class Wander {
public:
    Vec3 next_spot(Vec3 from) {
        const float angle = draw() * 6.2831853f, reach = 20.0f + draw() * 40.0f;
        return Vec3{std::clamp(from.x + std::cos(angle) * reach, -195.0f, 195.0f), from.y,
                    std::clamp(from.z + std::sin(angle) * reach, -195.0f, 195.0f)};
    }

private:
    float draw() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }
    unsigned seed_ = 12345;
};

}  // namespace fh::bench
