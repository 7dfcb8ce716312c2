/*
 * Tests three small scripts that move their own object: an orbit around a target, a mover on held
 * keys and a sign that turns to the camera. Each test adds its objects to the standard player
 * scene, runs whole seconds of frames and compares positions or angles with the expected rate.
 * Since load already runs one frame, rates are measured from a value read after it. The angle
 * clamp is static and is tested without any scene.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "game/player/CameraRotationScript.h"

using namespace fh;
using namespace fh::test;

namespace {

struct ClampCase {
    float angle, min, max, result;
};

// One full turn at most is added or taken off, and then the limits apply. -400 becomes -40 and is
// held at -20; 800 becomes 440, still too large, and is held at 360. With the limits swapped, 10
// in [50, 20], the lower limit wins and gives 50.
TEST(ClampAngle, WrapsOnceThenClamps) {
    for (const ClampCase c : {ClampCase{400, -20, 80, 40}, ClampCase{-400, -20, 80, -20}, ClampCase{-400, -360, 360, -40},
                              ClampCase{30, -20, 80, 30}, ClampCase{100, -20, 80, 80}, ClampCase{800, -360, 360, 360},
                              ClampCase{10, 50, 20, 50}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " in [" << c.min << ", " << c.max << "]");
        EXPECT_FLOAT_EQ(CameraRotationScript::ClampAngle(c.angle, c.min, c.max), c.result);
    }
}

struct MoverTest : PlayerTest {
    Transform& of(const std::string& path) { return world.find_path(path)->transform(); }
};

TEST_F(MoverTest, OrbitTurns125DegreesASecondAtItsDistance) {
    load({.extra = R"(, {"name": "Rock", "position": [50, 0, 50]},
        {"name": "Orbit", "rotation": [30, 10, 0], "components": [{"type": "CameraRotationScript", "target": "/Rock"}]})"});
    auto& orbit = at<CameraRotationScript>("/Orbit");
    // The frame inside load has already turned it by 125/60, about 2.08°, so x0 is near 12.08 and
    // not the authored 10.
    const float x0 = orbit.x;
    EXPECT_NEAR(x0, 10 + 125 * frame_s, 1e-3f) << "from the authored yaw";
    EXPECT_NEAR(orbit.y, 30, 1e-3f);
    run(1);
    EXPECT_NEAR(orbit.x - x0, 125, 0.01f);
    // The scene sets no distance, so 10 is the orbit's own default.
    EXPECT_NEAR(distance(of("/Orbit").position(), {50, 0, 50}), 10, 1e-3f);
    const Vec3 to_rock = (Vec3{50, 0, 50} - of("/Orbit").position()).normalized();
    EXPECT_NEAR(dot(of("/Orbit").forward(), to_rock), 1, 1e-4f) << "it faces the target";
}

TEST_F(MoverTest, OrbitPitchStaysWithinItsLimits) {
    // -10 has to come through as a negative angle. Read back as 350 it would need no wrap and be
    // held at 80 instead.
    for (auto [authored, held] : {std::pair{85.0f, 80.0f}, {-10.0f, -10.0f}, {-30.0f, -20.0f}}) {
        SCOPED_TRACE(authored);
        load({.extra = R"(, {"name": "Rock"}, {"name": "Orbit", "rotation": [)" + std::to_string(authored) +
                       R"(, 0, 0], "components": [{"type": "CameraRotationScript", "target": "/Rock"}]})"});
        step(10);
        EXPECT_NEAR(at<CameraRotationScript>("/Orbit").y, held, 1e-3f);
    }
}

TEST_F(MoverTest, OrbitWithoutTargetLeavesItsObjectAlone) {
    load({.extra = R"(, {"name": "Orbit", "position": [1, 2, 3], "components": [{"type": "CameraRotationScript"}]})"});
    run(2);
    EXPECT_EQ(of("/Orbit").position(), (Vec3{1, 2, 3}));
    // The wait for self-turning does not even start counting while there is no target.
    EXPECT_FLOAT_EQ(at<CameraRotationScript>("/Orbit").selfTurnTime, 0);
}

TEST_F(MoverTest, OrbitWithoutSelfTurnWaitsASecond) {
    load({.extra = R"(, {"name": "Rock"}, {"name": "Orbit", "components": [
        {"type": "CameraRotationScript", "target": "/Rock", "selfTurn": false}]})"});
    auto& orbit = at<CameraRotationScript>("/Orbit");
    // With the frame from load this is still short of one second, so nothing has turned. The next
    // 0.3 s pass that point and leave about 0.2 s of turning, well over the 10° asked for.
    run(0.9f);
    EXPECT_FLOAT_EQ(orbit.x, 0);
    run(0.3f);
    EXPECT_TRUE(orbit.selfTurn);
    EXPECT_GT(orbit.x, 10);
}

TEST_F(MoverTest, KeyMoverAddsHeldKeysAlongItsOwnAxes) {
    load({.extra = R"(, {"name": "Box", "rotation": [0, 90, 0], "components": [{"type": "WASD"}]})"});
    hold("w");
    hold("s");
    run(1);
    EXPECT_NEAR(of("/Box").position().length(), 0, 1e-4f) << "w and s cancel";
    release("s");
    hold("d");
    // Key changes wait for the next frame, so one frame is spent before the start position is
    // read; the measured second then has both w and d down throughout.
    step();  // d goes down
    const Vec3 before = of("/Box").position();
    run(1);
    const Vec3 moved = of("/Box").position() - before;
    // Turned right by 90°: its +z is the world's +x and its +x the world's -z.
    EXPECT_NEAR(moved.x, 5, 0.01f);
    EXPECT_NEAR(moved.z, -5, 0.01f);
    EXPECT_NEAR(moved.y, 0, 1e-4f);
    release("w");
    release("d");
    hold("q");
    // Again one frame for the key changes, so that w and d are up and q is down before measuring.
    step();
    const Vec3 up_from = of("/Box").position();
    run(1);
    EXPECT_NEAR(of("/Box").position().y - up_from.y, 5, 0.01f) << "q lifts";
}

TEST_F(MoverTest, FacesTheMainCamera) {
    load({.extra = R"(, {"name": "Sign", "position": [10, 0, 10], "components": [{"type": "lookatcamera"}]})"});
    step();
    const Vec3 to_camera = (camera().transform().position() - of("/Sign").position()).normalized();
    EXPECT_NEAR(dot(of("/Sign").forward(), to_camera), 1, 1e-4f);
    // A level right axis means no roll; tilting up or down towards the camera is still allowed.
    EXPECT_NEAR(of("/Sign").right().y, 0, 1e-4f) << "kept upright";
}

}  // namespace
