/*
 * Checks how zooming moves the gun and narrows the view, how mouse movement becomes yaw and pitch,
 * and how on-screen buttons feed the same input as keys. Each test loads a scene, sets flags, axes
 * or buttons, and then steps the world, since the components act on them during a step.
 */
#include <gtest/gtest.h>

#include "engine/media/Camera.h"
#include "shooter/CameraRig.h"
#include "shooter/PlayerInput.h"
#include "shooter/Sights.h"
#include "shooter/ShooterFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct ViewTest : ShooterTest {
    Camera& camera() { return at<Camera>("/Player/Look/Camera"); }
    Sights& sights() { return at<Sights>("/Player"); }
    // The position is local to the pivot, so turning the camera does not change it and what
    // remains is the sights' own offset.
    Vec3 weapon_root() { return world.find_path("/Player/Look/Camera/Pivot/Weapons")->transform().local_position(); }
};

TEST_F(ViewTest, SightsAndCameraFollowThePlayersZoomFlag) {
    load(player_scene());
    bool player_zoomed = false;  // the game's own flag
    // The flag is captured by reference, so changing the local variable is enough for the sights
    // to see it in the next run.
    sights().zoomed_source = [&] { return player_zoomed; };
    // Taken before the first zoom, as the raised and lowered positions below are both measured
    // from it.
    const Vec3 hip = weapon_root();

    player_zoomed = true;
    run(1);
    EXPECT_FLOAT_EQ(sights().raised(), 1);
    EXPECT_NEAR(weapon_root().x, hip.x - 0.2f, 1e-4f);
    EXPECT_NEAR(weapon_root().y, hip.y + 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(camera().field_of_view, 20) << "the rifle's zoom field of view";

    // The scope knob's change reaches the camera while zoomed.
    rifle().zoom_fov = 15;
    run(0.5f);
    EXPECT_FLOAT_EQ(camera().field_of_view, 15);

    player_zoomed = false;
    run(1);
    EXPECT_FLOAT_EQ(sights().raised(), 0);
    EXPECT_NEAR(weapon_root().x, hip.x, 1e-4f);
    EXPECT_FLOAT_EQ(camera().field_of_view, 60);
}

// The two conditions differ: a gun that cannot zoom holds back both the view and the sights, while
// a reload holds back the sights alone.
TEST_F(ViewTest, NoZoomWithAGunThatCannotZoomOrWhileReloading) {
    load(player_scene());
    sights().zoomed = true;
    rifle().can_zoom = false;
    run(1);
    EXPECT_FLOAT_EQ(camera().field_of_view, 60);
    EXPECT_FLOAT_EQ(sights().raised(), 0);

    rifle().can_zoom = true;
    sights().reloading = true;
    run(1);
    EXPECT_FLOAT_EQ(sights().raised(), 0) << "the gun stays down while reloading";
    EXPECT_FLOAT_EQ(camera().field_of_view, 20) << "the view stays zoomed";
}

TEST_F(ViewTest, AKickToTheCameraSettlesBack) {
    load(player_scene());
    Transform& cam = camera().transform();
    // Writes the rotation straight to the transform, 8 degrees up and 5 sideways, and leaves it to
    // the following second of frames to bring it back.
    cam.set_local_rotation(Quat::euler({-8, 5, 0}));
    run(1);
    EXPECT_LT(angle_between(cam.local_rotation(), Quat::identity()), 0.1f);
}

TEST_F(ViewTest, TheSharedLookSpeedTurnsEveryLookComponent) {
    load(R"({"objects": [
      {"name": "Player", "components": [{"type": "PlayerInput"}], "children": [
        {"name": "Look", "components": [{"type": "MouseLook"}]}]},
      {"name": "Turret", "components": [{"type": "MouseLook", "input": "/Player"}]}]})");
    auto& a = at<MouseLook>("/Player/Look");
    auto& b = at<MouseLook>("/Turret");
    keys.set_axis("Mouse X", 2);
    world.step(frame_s);
    // An axis of 2 giving 10 degrees means a starting look speed of 5. With the speed at 2 below,
    // the same axis adds 4, hence 14.
    EXPECT_FLOAT_EQ(a.yaw(), 10);
    EXPECT_FLOAT_EQ(b.yaw(), 10);
    EXPECT_FLOAT_EQ(world.find_path("/Player")->transform().euler_angles().y, 10) << "the body turns";

    MouseLook::look_speed = 2;
    keys.set_axis("Mouse X", 2);
    keys.set_axis("Mouse Y", 1);
    world.step(frame_s);
    EXPECT_FLOAT_EQ(a.yaw(), 14);
    EXPECT_FLOAT_EQ(b.yaw(), 14);
    EXPECT_FLOAT_EQ(a.pitch(), -2) << "up looks up: negative pitch";
    EXPECT_FLOAT_EQ(b.pitch(), -2);
}

TEST_F(ViewTest, LookingIsHeldToThePitchLimitsAndStopsWhileTimeIsFrozen) {
    load(player_scene());
    auto& look = at<MouseLook>("/Player/Look");
    keys.set_axis("Mouse Y", -100);
    world.step(frame_s);
    // Pulling down by 100 would go far past the limit, so the pitch stops at 85.
    EXPECT_FLOAT_EQ(look.pitch(), 85);
    world.clock().set_scale(0);
    keys.set_axis("Mouse X", 3);
    world.step(frame_s);
    EXPECT_FLOAT_EQ(look.yaw(), 0);
}

TEST_F(ViewTest, OnScreenButtonsWorkLikeKeys) {
    load(player_scene());
    auto& in = at<PlayerInput>("/Player");
    in.TapZoom();
    in.PressMenu();
    world.step(frame_s);
    EXPECT_TRUE(in.zoom_held());
    EXPECT_TRUE(in.menu_pressed());
    world.step(frame_s);
    EXPECT_FALSE(in.zoom_held()) << "a tap holds for one frame";
    EXPECT_FALSE(in.menu_pressed());
    in.HoldFire(true);
    // Two steps, so that the frame of the press is over: the button still counts as held but no
    // longer as pressed.
    world.step(frame_s);
    world.step(frame_s);
    EXPECT_TRUE(in.fire_held());
    EXPECT_FALSE(in.fire_pressed());
    EXPECT_EQ(rifle().shots_fired(), 1);
}

}  // namespace
