/*
 * Draws uniform integers and floats from one engine; a range with hi <= lo consumes no draw.
 */
#include "engine/core/Random.h"

namespace fh {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
    return lo + (hi - lo) * t;
}

}  // namespace fh
