#pragma once
// The one seedable random generator of a scene set.

#include <cstdint>
#include <random>

namespace fh {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // lo inclusive, hi exclusive; hi <= lo gives lo.
    int range(int lo, int hi);
    // lo and hi inclusive.
    float range(float lo, float hi);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace fh
