/*
 * Tests the zoom control in its three modes, along with what depends on it: the scope, the
 * crosshair, the hitmarker and bullet time. Input is held for counted frames at 60 a second, and
 * checks are placed just before and just after each delay runs out. Bullet time scales the game
 * clock, so the tests that mix it with other timing measure in game time and not in frames.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "shooter/MouseLook.h"

using namespace fh;
using namespace fh::test;

namespace {

struct ZoomTest : PlayerTest {
    // Holds the zoom control for a number of frames, then lets go (seen in the next frame).
    void press_zoom(int frames) {
        hold("z");
        step(frames);
        release("z");
        step();
    }
    // Loads a fresh scene with only the zoom mode set, so zoom left on by an earlier step of the
    // test is gone too.
    void load_mode(int mode) { load({.sights = {{"zoom_mode", std::to_string(mode)}}}); }
    // Bullet time until the scale has reached its target.
    void slow_down() {
        player().bulletTimeActive = true;
        for (int i = 0; i < 600 && world.clock().scale() > player().bulletTimeSpeed; ++i) step();
        ASSERT_FLOAT_EQ(world.clock().scale(), player().bulletTimeSpeed);
    }
};

TEST_F(ZoomTest, ModeOneEachPressTogglesAndTheScopeFollows200msLater) {
    load_mode(1);
    ASSERT_TRUE(scope_shown());
    hold("z");
    step();
    EXPECT_TRUE(player().zoomed);
    EXPECT_TRUE(sights().player_zoomed()) << "the framework's sights read the player's flag";
    // With the frame of the press this makes about 0.17 s, just short of the 0.2 s; the next run
    // goes past it.
    run(0.15f);
    EXPECT_TRUE(scope_shown());
    run(0.1f);
    EXPECT_FALSE(scope_shown()) << "hidden 0.2 s after the press";
    release("z");
    run(1);
    EXPECT_TRUE(player().zoomed) << "a release changes nothing";
    press_zoom(1);
    EXPECT_FALSE(player().zoomed);
    EXPECT_FALSE(scope_shown());
    run(0.25f);
    EXPECT_TRUE(scope_shown());
}

// 0.3 s is below the 0.4 s that separates a tap from a hold, so the zoom outlasts the release, and
// a second tap ends it.
TEST_F(ZoomTest, ModeTwoTapToggles) {
    load_mode(2);
    press_zoom(18);  // 0.3 s
    EXPECT_TRUE(player().zoomed);
    run(0.5f);
    EXPECT_TRUE(player().zoomed);
    EXPECT_FALSE(scope_shown());
    press_zoom(18);
    EXPECT_FALSE(player().zoomed);
    run(0.3f);
    EXPECT_TRUE(scope_shown());
}

// A hold of 1 s is past the 0.4 s limit, so the release ends the zoom.
TEST_F(ZoomTest, ModeTwoHoldZoomsWhileHeldAndLeavesTheScopeHidden) {
    load_mode(2);
    hold("z");
    run(1);
    EXPECT_TRUE(player().zoomed);
    release("z");
    step();
    EXPECT_FALSE(player().zoomed);
    // Five times the scope's delay, enough for it to come back if the release had started that.
    run(1);
    EXPECT_FALSE(scope_shown()) << "only a press starts the scope sequences";
}

TEST_F(ZoomTest, ModeZeroZoomsExactlyWhileHeld) {
    load_mode(0);
    // The shortest possible press and one of half a second behave alike. For 1 the second step
    // advances by 0 frames.
    for (int frames : {1, 30}) {
        SCOPED_TRACE(frames);
        hold("z");
        step();
        EXPECT_TRUE(player().zoomed);
        step(frames - 1);
        EXPECT_TRUE(player().zoomed);
        release("z");
        step();
        EXPECT_FALSE(player().zoomed);
    }
}

TEST_F(ZoomTest, InBulletTimeAShortGameTimeHoldAlreadyCounts) {
    // 0.2 s of game time: a tap at scale 1 (under 0.4), a hold at 0.35 (over 0.14).
    load_mode(2);
    press_zoom(12);
    EXPECT_TRUE(player().zoomed) << "a tap at full speed toggles";
    // Loading again also drops the zoom that the tap above left on.
    load_mode(2);
    slow_down();
    // The limit shrinks with the scale: 0.4 * 0.35 = 0.14. A frame then lasts only about 0.006 s
    // of game time, so the key is held for some 35 frames to reach 0.2 s.
    const double start = world.clock().now();
    hold("z");
    while (world.clock().now() - start < 0.2) step();
    EXPECT_TRUE(player().zoomed);
    release("z");
    step();
    EXPECT_FALSE(player().zoomed) << "the same hold at 0.35 ends with its release";
}

TEST_F(ZoomTest, ZoomIsRefusedWhileReloadingProneOrHidden) {
    // The unary plus turns each lambda into a plain function pointer; without it the entries would
    // have different types and could not share one list.
    for (auto refuse : {+[](PlayerTest& t) { t.sights().reloading = true; },
                        +[](PlayerTest& t) { t.movement().prone = true; },
                        +[](PlayerTest& t) { t.movement().weapon_hidden = true; },
                        +[](PlayerTest& t) { t.rifle().can_zoom = false; }}) {
        load_mode(1);
        // Must follow the load, which builds the scene anew and would undo the change.
        refuse(*this);
        press_zoom(2);
        EXPECT_FALSE(player().zoomed);
    }
    load_mode(1);
    press_zoom(2);
    ASSERT_TRUE(player().zoomed);
    movement().prone = true;
    step();
    EXPECT_FALSE(player().zoomed) << "going prone ends the zoom";
}

TEST_F(ZoomTest, CrosshairReturns200msAfterUnzooming) {
    load_mode(1);
    ASSERT_TRUE(crosshair().enabled());
    press_zoom(1);
    EXPECT_FALSE(crosshair().enabled());
    EXPECT_FALSE(player().crosshairVisibleState);
    run(1);
    press_zoom(1);
    ASSERT_FALSE(player().zoomed);
    // About 0.18 s since the unzooming press, still inside the 0.2 s; the next 0.1 s passes it.
    run(0.15f);
    EXPECT_FALSE(crosshair().enabled()) << "not at once";
    run(0.1f);
    EXPECT_TRUE(crosshair().enabled());
}

TEST_F(ZoomTest, CrosshairStaysWhileZoomedWhenTheWeaponOrDeadzoneAimingAsks) {
    // Either setting is enough alone, so each gets its own scene.
    for (auto setup : {+[](PlayerTest& t) { t.rifle().crosshair_while_zoomed = true; },
                       +[](PlayerTest& t) { t.player().dzAiming = true; }}) {
        load_mode(1);
        setup(*this);
        press_zoom(1);
        ASSERT_TRUE(player().zoomed);
        EXPECT_TRUE(crosshair().enabled());
    }
}

TEST_F(ZoomTest, CrosshairRectangleFollowsTheScreenWidthInTheSameFrame) {
    load();
    EXPECT_EQ(crosshair().pixel_inset(), (PixelRect{-32, -32, 64, 64})) << "5% of 1280";
    // Taller than wide on purpose: 5% of the width is 54, while the height would give 96. Half of
    // 54, negated, is the corner at -27 that keeps the picture centred.
    media.cameras.set_screen_size(1080, 1920);
    step();
    EXPECT_EQ(crosshair().pixel_inset(), (PixelRect{-27, -27, 54, 54}));
    EXPECT_EQ(hitmarker().pixel_inset(), (PixelRect{-27, -27, 54, 54}));
    EXPECT_EQ(crosshair().viewport_position(), (Vec2{0.5f, 0.5f}));
}

TEST_F(ZoomTest, CrosshairAlphaAndPictures) {
    load();
    EXPECT_FLOAT_EQ(crosshair().color.a, 0.25f);
    EXPECT_EQ(crosshair().texture, "aim");
    EXPECT_EQ(hitmarker().texture, "marker");
    EXPECT_FLOAT_EQ(player().pickupReticleColor.a, 0.5f);
    // While deadzone aiming moves the gun with the look, the crosshair is stronger.
    at<MouseLook>("/Player/Look").deadzone_aiming = true;
    step(2);  // the player's frame runs before the look's: it sees the last frame's look
    EXPECT_FLOAT_EQ(crosshair().color.a, 0.5f) << "look-dragging in deadzone aiming";
    at<MouseLook>("/Player/Look").deadzone_aiming = false;
    step(2);
    EXPECT_FLOAT_EQ(crosshair().color.a, 0.25f);
    // A weapon without an aiming crosshair shows as an alpha of 0.
    rifle().aiming_crosshair = false;
    step();
    EXPECT_FLOAT_EQ(crosshair().color.a, 0);
    load({.player = {{"crosshairEnabled", "false"}}});
    EXPECT_FLOAT_EQ(crosshair().color.a, 0);
}

TEST_F(ZoomTest, HitmarkerShowsFor300msAndAHitWhileShownRestartsIt) {
    load();
    media.audio.clear_record();
    EXPECT_FALSE(hitmarker().enabled());
    // Sent by name, which checks that the message reaches the player; the later hits call the
    // method directly.
    world.find_path("/Player")->send_message("UpdateHitTime");
    step();
    EXPECT_TRUE(hitmarker().enabled());
    EXPECT_EQ(sounds(), std::vector<std::string>{"Marker"});
    run(0.27f);  // 0.29 s since the hit
    EXPECT_TRUE(hitmarker().enabled());
    step(2);  // 0.31 s
    EXPECT_FALSE(hitmarker().enabled());

    // The marker is gone by now, so this hit starts a new 0.3 s. Another comes 0.2 s later, and
    // the marker must last until 0.3 s after that one.
    player().UpdateHitTime();
    run(0.2f);
    player().UpdateHitTime();  // while shown
    run(0.2f);
    EXPECT_TRUE(hitmarker().enabled()) << "0.4 s after the first hit, 0.2 s after the second";
    EXPECT_EQ(sounds().size(), 3u) << "the second hit plays again";
    // 0.35 s since the last hit, so the restarted time is over as well.
    run(0.15f);
    EXPECT_FALSE(hitmarker().enabled());
    EXPECT_FLOAT_EQ(hitmarker().color.a, 0.2f);
}

TEST_F(ZoomTest, BulletTimeRampsAtThreePerScaledSecondAndTheFixedStepFollows) {
    load();
    media.audio.clear_record();
    tap("t");
    step();
    EXPECT_TRUE(player().bulletTimeActive);
    EXPECT_FLOAT_EQ(movement().speed_multiplier, 2);
    // One frame at full speed takes off 3 / 60 = 0.05. Each later step is multiplied by the
    // current scale, so the ramp gets slower as the game does.
    EXPECT_FLOAT_EQ(world.clock().scale(), 1 - 3 * frame_s);
    EXPECT_EQ(sounds(), std::vector<std::string>{"SlowIn"});
    run(2);
    EXPECT_FLOAT_EQ(world.clock().scale(), 0.35f);
    // The fixed step shrinks with the scale, to 0.007 s, so the physics keeps its number of steps
    // per frame.
    EXPECT_FLOAT_EQ(world.clock().fixed_step(), 0.02f * 0.35f);
    EXPECT_FLOAT_EQ(at<AudioSource>("/Player").pitch, 0.35f);
    tap("t");
    step();
    EXPECT_FALSE(player().bulletTimeActive);
    EXPECT_FLOAT_EQ(movement().speed_multiplier, 1);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"SlowIn", "SlowOut"}));
    run(3);
    EXPECT_FLOAT_EQ(world.clock().scale(), 1);
    EXPECT_FLOAT_EQ(world.clock().fixed_step(), 0.02f);
}

struct LeaveCase {
    float scale, next;
};

TEST_F(ZoomTest, LeavingBulletTimeNearOneSnapsToOne) {
    // Short frames, so one frame's ramp cannot reach 1 by itself.
    constexpr float dt = 0.002f;
    load();
    // Bullet time is off here, so the scale climbs by 3 * dt * scale. From 0.9 that gives 0.9054.
    // From 0.96 it would give only about 0.966, so reaching 1 there is the work of the snap.
    for (const LeaveCase c : {LeaveCase{0.96f, 1}, LeaveCase{0.9f, 0.9f + 3 * dt * 0.9f}}) {
        SCOPED_TRACE(c.scale);
        world.clock().set_scale(c.scale);
        world.step(dt);
        EXPECT_NEAR(world.clock().scale(), c.next, 1e-5f);
    }
}

TEST_F(ZoomTest, ActivatedBulletTimeEndsAfterItsGameTime) {
    load();
    world.find_path("/Player")->call("ActivateBulletTime", 0.5f);
    EXPECT_TRUE(player().bulletTimeActive);
    const double start = world.clock().now();
    // If this call counted, bullet time would last 30 s and the loop would end at its 5 s bound,
    // far from the expected 0.55.
    world.find_path("/Player")->call("ActivateBulletTime", 30.0f);  // already on: ignored
    while (player().bulletTimeActive && world.clock().now() - start < 5) step();
    EXPECT_NEAR(world.clock().now() - start, 0.55, 0.06) << "0.5 s and the 0.1 s polling";
    // Switching off does not restore the speed at once; the scale is still on its way up when the
    // flag falls.
    EXPECT_LT(world.clock().scale(), 1) << "the scale ramps back from here";
}

}  // namespace
