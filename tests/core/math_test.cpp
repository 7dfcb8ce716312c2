/*
 * Pins down the rotation conventions by turning unit axes and comparing where they land, then
 * checks that seeded random draws repeat and stay in range. Rotations are compared with a
 * tolerance, because trigonometry and float rounding rarely give exact values.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace fh;

namespace {
// Compares each component on its own, so a failure names the axis that is off.
void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAxesFollowTheSpaceConvention) {
    // Positive yaw turns right, positive pitch looks down, roll tips +x towards +y.
    expect_near(Quat::euler({0, 90, 0}) * Vec3::forward(), {1, 0, 0});
    expect_near(Quat::euler({90, 0, 0}) * Vec3::forward(), {0, -1, 0});
    expect_near(Quat::euler({0, 0, 90}) * Vec3::right(), {0, 1, 0});
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // The angles pass through a quaternion, which does not keep whole turns: -10 reads back as
        // 350 and 370 as 10.
        Vec3 e = Quat::euler(c.in).to_euler();
        expect_near(e, c.out, 1e-2f);
    }
}

TEST(Math, RollIsAppliedBeforePitchAndYaw) {
    // yaw * pitch * roll: the right axis after roll 90 and yaw 90 points up (roll first).
    Quat q = Quat::euler({0, 90, 90});
    // Roll takes +x to +y, and yaw about y leaves it there. In the reverse order yaw would take +x
    // to -z, where roll could not move it.
    expect_near(q * Vec3::right(), {0, 1, 0});
    expect_near(q * Vec3::forward(), {1, 0, 0});
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    Quat q = Quat::look_rotation({1, 0, 1});
    expect_near(q * Vec3::forward(), Vec3{1, 0, 1}.normalized());
    EXPECT_NEAR((q * Vec3::up()).y, 1.0f, 1e-4f);
    // Straight up still gives a valid rotation.
    expect_near(Quat::look_rotation({0, 1, 0}) * Vec3::forward(), {0, 1, 0});
}

#include "engine/core/Random.h"

TEST(RandomTest, SeededRunsRepeatAndIntRangesExcludeTheTop) {
    // Both generators must make the same calls in the same order; an extra draw from one would put
    // the pair out of step.
    Random a(42), b(42);
    bool saw_low = false, saw_high = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 3);
        saw_low = saw_low || x == 0;
        saw_high = saw_high || x == 2;
        float f = a.range(1.5f, 2.5f);
        EXPECT_EQ(f, b.range(1.5f, 2.5f));
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // With a range of 0 to 3, both 0 and 2 must turn up, so the bounds are reached as well as
    // respected.
    EXPECT_TRUE(saw_low && saw_high);
    EXPECT_EQ(a.range(5, 5), 5);  // an empty range gives its bottom
}
