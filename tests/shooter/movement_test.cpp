/*
 * Moves the player with scripted keys and stepped frames, then compares the body's position with
 * the ground, a wall or the distance its speed should give. The view's yaw decides where the w key
 * leads, and the run key turns walking into a sprint unless cancel_sprint holds it back.
 */
#include <gtest/gtest.h>

#include "engine/physics/TerrainCollider.h"
#include "shooter/Movement.h"
#include "shooter/ShooterFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

// 101 columns 2 m apart span 200 m, and the offset of -100 centres them on the origin, where the
// player starts. The fixed seed keeps the hills the same in every run.
const char* hills = R"({"name": "Ground", "position": [-100, 0, -100],
    "components": [{"type": "TerrainCollider", "columns": 101, "rows": 101, "cell_size": 2,
                    "base_height": 1, "hill_height": 2, "hill_size": 40, "seed": 3}]})";

struct MovementTest : ShooterTest {
    Movement& movement() { return at<Movement>("/Player"); }
    Transform& body() { return world.find_path("/Player")->transform(); }
    // The height is dereferenced unchecked, so the scene must have been loaded with hills and p
    // must lie over them.
    float ground_under(Vec3 p) { return *at<TerrainCollider>("/Ground").height_at(p); }
};

TEST_F(MovementTest, GravityBringsThePlayerDownOntoTheGround) {
    std::string scene = player_scene("", hills);
    load(scene);
    body().set_position({3, 8, 4});
    run(0.5f);
    EXPECT_FALSE(movement().grounded) << "still falling";
    EXPECT_GT(body().position().y, ground_under(body().position()) + 0.5f);
    run(1.5f);
    EXPECT_TRUE(movement().grounded);
    EXPECT_NEAR(body().position().y, ground_under(body().position()), 0.02f);
    EXPECT_NEAR(body().position().x, 3, 1e-4f);
}

TEST_F(MovementTest, WalkingAndRunningFollowTheGroundAndTheView) {
    load(player_scene("", hills));
    // Lets the player settle on the ground before the start position is taken.
    run(1);
    const Vec3 start = body().position();
    keys.key_down("w");
    float worst = 0;
    for (int i = 0; i < 100; ++i) {  // 2 s
        world.step(frame_s);
        // Keeps the largest gap of all 100 frames, so a hop or a dip on the way shows even if the
        // last frame is right.
        worst = std::max(worst, std::fabs(body().position().y - ground_under(body().position())));
    }
    EXPECT_LT(worst, 0.05f) << "stays on the ground over the hills";
    EXPECT_NEAR(body().position().z - start.z, 8, 0.1f) << "4 m/s forward";
    EXPECT_FALSE(movement().sprinting);

    // The w key is still down, so turning the view alone changes the direction of travel.
    at<MouseLook>("/Player/Look").set_look(90, 0);
    keys.key_down("left shift");
    const Vec3 mid = body().position();
    run(1);
    EXPECT_TRUE(movement().sprinting);
    EXPECT_NEAR(body().position().x - mid.x, 8, 0.2f) << "8 m/s towards +x, where the view turned";
    keys.key_up("left shift");
    world.step(frame_s);
    EXPECT_FALSE(movement().sprinting);
    EXPECT_NEAR(movement().last_sprint_stop, world.clock().now(), 1e-4);
}

TEST_F(MovementTest, AWallStopsThePlayerWhoSlidesAlongIt) {
    load(player_scene(R"({"name": "Wall", "position": [0, 1, 3],
                          "components": [{"type": "BoxCollider", "size": [20, 2, 0.2]}]})"));
    at<MouseLook>("/Player/Look").set_look(30, 0);  // into the wall at a slant
    keys.key_down("w");
    run(2);
    const Vec3 p = body().position();
    // The wall's near face is at 3 - 0.1 = 2.9, and the body's centre stops one radius before it,
    // give or take 1 cm.
    EXPECT_LE(p.z, 3 - 0.1f - movement().radius + 0.01f);
    EXPECT_GT(p.z, 2.3f);
    // 2 s at 4 m/s is 8 m, of which yaw 30 puts 8 * sin 30 = 4 m along x; the wall takes only the
    // z part.
    EXPECT_GT(p.x, 3) << "slides sideways";
    EXPECT_NEAR(p.y, 0, 0.01f);
}

TEST_F(MovementTest, CancelSprintHoldsUntilRunIsLetGo) {
    load(player_scene());
    keys.key_down("w");
    keys.key_down("left shift");
    run(0.1f);
    EXPECT_TRUE(movement().sprinting);
    movement().cancel_sprint = true;  // the game's use interaction
    run(0.1f);
    EXPECT_FALSE(movement().sprinting);
    // No frame runs between release and press, so the release has to count even though the key is
    // down again by the next frame.
    keys.key_up("left shift");
    keys.key_down("left shift");
    run(0.1f);
    EXPECT_TRUE(movement().sprinting);
}

}  // namespace
