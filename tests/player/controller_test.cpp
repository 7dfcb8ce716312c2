/*
 * Checks how the player sets a scene up and how the keys and the menu drive the world's clock. The
 * first tests load a scene and look at what its start left behind: the dissolved root, the
 * displays, the layer pairs and the reports about missing parts. The rest press tab and escape or
 * call the menu's restart, then follow the time scale through freezing, resuming and bullet time.
 * Each key press runs two frames, so the effects can be read right after it.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "shooter/InGameMenu.h"
#include "shooter/ScreenFade.h"

using namespace fh;
using namespace fh::test;

namespace {

struct ControllerTest : PlayerTest {
    InGameMenu& menu() { return at<InGameMenu>("/Player/Look"); }
    bool menu_panel_shown() { return world.find_path("/MenuPanel")->active_self(); }
    float scale() { return world.clock().scale(); }
};

TEST_F(ControllerTest, SceneStartDissolvesTheRootAndSetsThePlayerUp) {
    load();
    EXPECT_EQ(world.find_path("/PlayerRoot"), nullptr);
    ASSERT_NE(world.find_path("/Player"), nullptr);
    EXPECT_EQ(FPSPlayer::instance.get(), &player());
    EXPECT_EQ(player().mainCamTransform.get(), &camera());
    EXPECT_EQ(player().weaponObj.get(), world.find_path("/Player/Look/Camera/Pivot/Weapons"));
    // The two sources are told apart by their order on the Player object alone: the first plays
    // the general effects, the second the hit marks.
    ASSERT_EQ(player().aSources.size(), 2u);
    EXPECT_EQ(player().otherfx.get(), player().aSources[0].get());
    EXPECT_EQ(player().hitmarkfx.get(), player().aSources[1].get());
    EXPECT_EQ(player().otherfx->spatial_blend, 0);
    EXPECT_FLOAT_EQ(player().initialFixedTime, 0.02f);
    EXPECT_FLOAT_EQ(player().useReleaseTime, -8);

    // Displays: health with its shadow, help, no hunger or thirst.
    step();
    // load has already run one frame; the texts are read after a second one.
    EXPECT_EQ(at<ScreenText>("/HealthDisplay").text, "200");
    EXPECT_EQ(at<ScreenText>("/HealthDisplay/Shadow").text, "200");
    EXPECT_EQ(player().HealthText2.size(), 2u);
    EXPECT_NE(world.find_path("/HelpDisplay"), nullptr);
    EXPECT_EQ(world.find_path("/HungerDisplay"), nullptr);
    // The fade in from black is under way.
    ScreenFade& fade = at<ScreenFade>("/LevelFade");
    EXPECT_TRUE(fade.fading());
    // Only two frames, about 0.03 s, have passed since the load, so the fade must still be almost
    // black.
    EXPECT_GT(fade.color.a, 0.9f);
    run(2.1f);
    EXPECT_EQ(world.find_path("/LevelFade"), nullptr) << "a fade in removes itself";
}

TEST_F(ControllerTest, SceneStartSwitchesTheLayerPairsOff) {
    load();
    // Both orders are asked for, since a pair has to be off whichever layer comes first. {12, 12}
    // is a layer against itself.
    for (auto [a, b] : {std::pair{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}}) {
        EXPECT_FALSE(physics.layers_collide(a, b)) << a << "-" << b;
        EXPECT_FALSE(physics.layers_collide(b, a)) << b << "-" << a;
    }
    // The counter-check: layer 8 still meets layer 0, and 13 still meets itself although 8-13 is
    // off.
    EXPECT_TRUE(physics.layers_collide(8, 0));
    EXPECT_TRUE(physics.layers_collide(13, 13));
}

TEST_F(ControllerTest, BodiesOnSwitchedOffPairsFallThroughEachOther) {
    // Two crates on layer 11 dropped onto floors 10 m up: one floor on layer 12, one on 0.
    load({.extra = R"(,
      {"name": "Floor12", "layer": 12, "position": [30, 10, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
      {"name": "Crate12", "layer": 11, "position": [30, 12, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]},
      {"name": "Floor0", "position": [-30, 10, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
      {"name": "Crate0", "layer": 11, "position": [-30, 12, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]})"});
    // Three seconds are plenty for both falls at ordinary gravity. A floor's top is at 10.5, so a
    // crate that landed keeps its centre above 10, while one that passed through drops on to the
    // ground at 0 and ends below 2.
    run(3);
    EXPECT_LT(world.find_path("/Crate12")->transform().position().y, 2) << "11-12 never collide";
    EXPECT_GT(world.find_path("/Crate0")->transform().position().y, 10) << "11-0 still do";
}

TEST_F(ControllerTest, HiddenHealthAndTheOptionalDisplays) {
    // The options act differently: a hidden health display is still created and then switched off,
    // while an unwanted help display is never created.
    load({.player = {{"showHealth", "false"}, {"showHelpText", "false"}, {"usePlayerThirst", "true"}}});
    EXPECT_FALSE(world.find_path("/HealthDisplay")->active_self());
    EXPECT_EQ(world.find_path("/HelpDisplay"), nullptr);
    ASSERT_NE(world.find_path("/ThirstDisplay"), nullptr);
    EXPECT_TRUE(player().ThirstGUIText);
}

TEST_F(ControllerTest, MissingPartsAreReportedAndSkipped) {
    // A display without its second text, and a player object without the framework.
    lib.add_template_text("BareHealth", R"({"name": "BareHealth", "components": [{"type": "ScreenText"}, {"type": "VitalText"}]})");
    load({.player = {{"healthGuiObj", "\"BareHealth\""}}});
    EXPECT_TRUE(log.contains("the health display should carry a VitalText on itself and one on a child"));
    // The one text that exists must still be kept up to date: 200 less 30 is 170.
    player().ApplyDamage(30, nullptr, false);
    step();
    EXPECT_EQ(at<ScreenText>("/BareHealth").text, "170");

    // Cleared so that the next check can match only what the second scene reports.
    log.clear();
    load_json(R"({"objects": [{"name": "Lonely", "components": [{"type": "FPSPlayer", "removeTemplateRoot": false}]}]})");
    EXPECT_TRUE(log.contains("missing main camera, Sights, PlayerInput, Movement"));
    auto& lonely = at<FPSPlayer>("/Lonely");
    // Damage is not cut off at zero: 200 less 250 leaves -50. The 3 s that follow give whatever
    // the death starts time to run without the camera, sights, input and movement.
    lonely.ApplyDamage(250, nullptr, false);
    lonely.UpdateHitTime();
    run(3);
    EXPECT_FLOAT_EQ(lonely.hitPoints, -50);
}

TEST_F(ControllerTest, MenuKeyInBulletTimeSavesAndRestoresTheScale) {
    load();
    player().bulletTimeActive = true;
    // The scale eases down rather than jumping, so the test waits until it has settled at 0.35.
    run(2);
    ASSERT_FLOAT_EQ(scale(), 0.35f);
    press("tab");
    EXPECT_TRUE(player().menuDisplayed);
    EXPECT_TRUE(menu().enabled());
    EXPECT_TRUE(menu_panel_shown());
    // The scale in force is kept in menuTime before the clock stops, so closing the menu returns
    // to 0.35 and not to full speed.
    EXPECT_FLOAT_EQ(player().menuTime, 0.35f);
    EXPECT_FLOAT_EQ(scale(), 0);
    // Bullet time is still active here, so this also shows that its easing does not pull the scale
    // away from 0.
    run(1);
    EXPECT_FLOAT_EQ(scale(), 0) << "frozen while the menu shows";
    press("tab");
    EXPECT_FALSE(player().menuDisplayed);
    EXPECT_FALSE(menu().enabled());
    EXPECT_FALSE(menu_panel_shown());
    EXPECT_FLOAT_EQ(scale(), 0.35f);
}

// Pause and menu keep their saved scale in separate fields, pauseTime here and menuTime for the
// menu.
TEST_F(ControllerTest, PauseKeyFreezesAndResumesButIsIgnoredUnderTheMenu) {
    load();
    press("escape");
    EXPECT_TRUE(player().paused);
    EXPECT_FLOAT_EQ(player().pauseTime, 1);
    EXPECT_FLOAT_EQ(scale(), 0);
    press("escape");
    EXPECT_FALSE(player().paused);
    EXPECT_FLOAT_EQ(scale(), 1);

    press("tab");
    ASSERT_TRUE(player().menuDisplayed);
    press("escape");  // would resume at the saved 1 if it were heard
    EXPECT_FALSE(player().paused);
    EXPECT_FLOAT_EQ(scale(), 0);
    press("tab");
    EXPECT_FLOAT_EQ(scale(), 1);
}

// The scale is already 0 when the menu opens. Closing it must not simply bring back that 0, or the
// game would stay frozen with nothing left to resume it.
TEST_F(ControllerTest, MenuOpenedWhilePausedStaysFrozenAndClosingItResumes) {
    load();
    press("escape");
    ASSERT_TRUE(player().paused);
    press("tab");
    EXPECT_FLOAT_EQ(scale(), 0);
    press("tab");
    EXPECT_FALSE(player().paused) << "closing the menu clears the pause";
    EXPECT_FALSE(player().menuDisplayed);
    EXPECT_FLOAT_EQ(scale(), 1) << "and the game runs again";
}

TEST_F(ControllerTest, MenuRestartButtonRestartsTheMap) {
    load();
    player().bulletTimeActive = true;
    // Half a second leaves the scale partway down, so the restart has something to put back to 1.
    run(0.5f);
    ASSERT_LT(scale(), 1);
    rifle().shooting = true;
    // Called directly in place of a click on the button.
    menu().Restart();
    EXPECT_TRUE(player().restarting);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_TRUE(movement().cancel_sprint);
    EXPECT_FALSE(rifle().shooting);
    run(1);
    EXPECT_FLOAT_EQ(scale(), 1) << "bullet time no longer moves the scale";
    // Together with the second above this makes 2.1 s, just past the fade, so GameOver has been
    // started once.
    run(1.1f);
    EXPECT_EQ(at<DeathWatch>("/Hunt").game_over_starts, 1) << "the 2 s fade to black ends the hunt";
}

}  // namespace
