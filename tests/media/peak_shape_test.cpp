// The mountain peak shape: it fills the unit box as the other primitives do, every face
// turns outward (back faces are culled, so an inward one is a hole), snow only high up
// and on faces gentle enough to hold it, and a seed gives its own peak every time.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/media/PeakShape.h"

using namespace fh;

namespace {

TEST(PeakShape, FillsTheUnitBoxWithOutwardFacesOfOneColourEach) {
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
        const std::vector<ShapeVertex> v = peak_triangles(seed);
        ASSERT_FALSE(v.empty());
        ASSERT_EQ(v.size() % 3, 0u);
        // Both corners start far outside the unit box on the wrong side, so the first vertex
        // replaces them.
        Vec3 lo{9, 9, 9}, hi{-9, -9, -9};
        Vec3 summit{0, -9, 0};
        for (const ShapeVertex& p : v) {
            lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
            hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
            if (p.position.y > summit.y) summit = p.position;
        }
        EXPECT_FLOAT_EQ(lo.y, -0.5f) << seed;
        EXPECT_FLOAT_EQ(hi.y, 0.5f) << seed;
        // The largest of the four sideways reaches must touch the box; the others may fall short,
        // but the next check holds them to at least 0.3.
        EXPECT_NEAR(std::max({-lo.x, hi.x, -lo.z, hi.z}), 0.5f, 1e-5f) << "the widest reach fills the box, seed " << seed;
        EXPECT_GE(std::min({-lo.x, hi.x, -lo.z, hi.z}), 0.3f) << "no side is cut away, seed " << seed;

        for (std::size_t t = 0; t < v.size(); t += 3) {
            const Vec3 a = v[t].position, b = v[t + 1].position, c = v[t + 2].position;
            const Vec3 face = cross(b - a, c - a);
            // The cross product's length is twice the triangle's area. Asserted, because a zero
            // vector has no direction to normalise.
            ASSERT_GT(face.length(), 1e-6f) << "a degenerate face, seed " << seed;
            const Vec3 n = face.normalized();
            EXPECT_NEAR(dot(n, v[t].normal), 1, 1e-4f) << "the winding and the normal disagree, seed " << seed;
            // Outward: away from the axis through the base and the summit.
            const Vec3 centre = (a + b + c) / 3;
            const float up = (centre.y + 0.5f);
            // The axis leans from the middle of the base to the summit: up is 0 at y = -0.5 and 1
            // at y = 0.5, so at y = 0 the point is halfway to the summit sideways.
            const Vec3 axis_point{summit.x * up, centre.y, summit.z * up};
            // The offset from the axis is purely horizontal, so a nearly flat face close to it
            // gives almost 0. The small n.y term lets such a face pass if it points up and fail if
            // it points down.
            EXPECT_GT(dot(n, centre - axis_point) + n.y * 0.05f, 0) << "face " << t / 3 << " looks inward, seed " << seed;
            EXPECT_EQ(v[t].colour, v[t + 1].colour);
            EXPECT_EQ(v[t].colour, v[t + 2].colour);
        }
    }
}

TEST(PeakShape, SnowLiesHighOnGentleFacesAndTheFootIsRock) {
    PeakLook look;
    const std::vector<ShapeVertex> v = peak_triangles(3, look);
    int snow = 0, rock = 0;
    for (std::size_t t = 0; t < v.size(); t += 3) {
        const Vec3 centre = (v[t].position + v[t + 1].position + v[t + 2].position) / 3;
        const bool white = v[t].colour.r > 0.8f;
        (white ? snow : rock) += 1;
        if (white) {
            // Snow may reach up to 0.13 below snow_from, so the line need not be level.
            EXPECT_GT(centre.y, look.snow_from - 0.13f);
            EXPECT_GT(v[t].normal.y, look.snow_steepest);
        }
        if (centre.y < -0.3f) {
            EXPECT_FALSE(white) << "snow at the foot";
        }
    }
    // Without these counts, a peak with no snow at all would pass the loop above.
    EXPECT_GT(snow, 5);
    EXPECT_GT(rock, snow);

    PeakLook bare;
    bare.snow_from = 2;  // above the summit
    // Rock stays below 0.6 in red, well clear of the 0.8 used above to tell snow.
    for (const ShapeVertex& p : peak_triangles(3, bare)) EXPECT_LT(p.colour.r, 0.6f);
}

TEST(PeakShape, TheSameSeedGivesTheSamePeakAndAnotherSeedAnother) {
    const auto a = peak_triangles(5), again = peak_triangles(5), other = peak_triangles(6);
    // Asserted, since the loop indexes both lists by the first one's size.
    ASSERT_EQ(a.size(), again.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, again[i].position);
        EXPECT_EQ(a[i].colour, again[i].colour);
    }
    int moved = 0;
    // Another seed may give another number of vertices, so only the shared length is compared.
    // Each vertex moved by more than 0.01 adds one.
    for (std::size_t i = 0; i < std::min(a.size(), other.size()); ++i) moved += distance(a[i].position, other[i].position) > 0.01f;
    EXPECT_GT(moved, static_cast<int>(a.size()) / 2);
}

}  // namespace
