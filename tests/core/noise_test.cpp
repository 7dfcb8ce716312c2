#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Noise.h"

namespace fh {
namespace {

TEST(Noise, IsZeroAtEveryLatticePoint) {
    for (int x = -300; x <= 300; x += 7)
        for (int y = -300; y <= 300; y += 11)
            EXPECT_EQ(gradient_noise(static_cast<float>(x), static_cast<float>(y)), 0.0f) << x << ", " << y;
    EXPECT_EQ(gradient_noise(65534.0f, 12.0f), 0.0f);
    EXPECT_EQ(perlin_noise(3.0f, 4.0f), 0.5f);
}

TEST(Noise, StaysWithinItsRangeAndIsNotFlat) {
    float lo = 1, hi = -1;
    for (int i = 0; i < 400; ++i)
        for (int j = 0; j < 400; ++j) {
            const float n = gradient_noise(static_cast<float>(i) * 0.037f - 7, static_cast<float>(j) * 0.041f + 3);
            ASSERT_GE(n, -1.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            const float p = perlin_noise(static_cast<float>(i) * 0.037f, static_cast<float>(j) * 0.041f);
            ASSERT_GE(p, 0.0f);
            ASSERT_LE(p, 1.0f);
        }
    // A real noise swings well both ways over sixteen by sixteen cells.
    EXPECT_LT(lo, -0.4f);
    EXPECT_GT(hi, 0.4f);
}

TEST(Noise, IsContinuousAcrossCellEdges) {
    // Small steps give small changes, also where a step crosses an integer line.
    for (float x : {-2.0f, 0.0f, 1.0f, 17.0f, 4096.0f})
        for (float y : {0.3f, 5.0f, 9.75f}) {
            const float e = 1e-3f;
            EXPECT_NEAR(gradient_noise(x - e, y), gradient_noise(x + e, y), 0.01f) << x << ", " << y;
            EXPECT_NEAR(gradient_noise(y, x - e), gradient_noise(y, x + e), 0.01f) << y << ", " << x;
        }
}

TEST(Noise, GivesTheSamePointTheSameValue) {
    const float a = gradient_noise(12345.5f, 0.75f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gradient_noise(12345.5f, 0.75f), a);
    // Different places differ (the lattice hash is not constant).
    EXPECT_NE(gradient_noise(0.5f, 0.5f), gradient_noise(1.5f, 0.5f));
}

}  // namespace
}  // namespace fh
