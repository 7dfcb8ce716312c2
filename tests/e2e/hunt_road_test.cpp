// The whole road through the real scenes: the menu starts a Mountain hunt, the hunt is
// won or lost every way it can be, and the cash and stage number land in the store.

#include <algorithm>

#include "e2e/RoadFixture.h"
#include "engine/media/FrameBuilder.h"

using namespace fh;
using namespace fh::test;

namespace {

// Adds to the shared road what these tests have in common: reading a stage's settings, shooting,
// waiting for the end, and looking into the drawn frame and the log.
struct HuntRoad : RoadFixture {
    // Reads a setting from the loaded scene, so stage_field(1, "WinScore") asks for
    // /Stages/Stage1#LevelHandler.WinScore. Expected payments come from here and follow the
    // content when it is retuned.
    std::string stage_field(int stage, const std::string& field) {
        return value("/Stages/Stage" + std::to_string(stage) + "#LevelHandler." + field);
    }
    // Reads the stored amount, so a payment that only reached a label on screen would not count.
    int cash() { return number("pref get Cash"); }

    // Sniper shots at a dinosaur's head until it is dead, reloading when the clip is out.
    void shoot_down(const std::string& dino) {
        // Allows eight attempts, and one that finds the clip empty uses up a turn as well.
        for (int shot = 0; shot < 8 && value(dino + "#AttackingAI.death") == "false"; ++shot) {
            // Clears what earlier commands printed; an old "clip empty" would otherwise trigger a
            // reload after a good shot.
            out.str("");
            std::istringstream in("aim " + dino + "/Neck/Head\nfire\n");
            console.run(in, false);  // a shot can be refused: the clip is out
            if (out.str().find("clip empty") != std::string::npos)
                run("click /Hunt/UI/Controls/Reload\nstep-seconds 2.2\n");
            else
                run("step-seconds 1.25\n");
        }
        // A fatal assertion in a helper only leaves the helper, so the calling test goes on to its
        // next line after a failure here.
        ASSERT_EQ(value(dino + "#AttackingAI.death"), "true") << dino << " survived";
    }
    // Steps until the game-over panel shows, at most `seconds` of game time.
    void until_game_over(float seconds) {
        // Looks at the panel before each half second, so it stops soon after the panel appears;
        // until_game_over(4) takes at most eight such steps.
        for (float t = 0; t < seconds && !shown("/Hunt/UI/GameOverPanel"); t += 0.5f) run("step-seconds 0.5\n");
        ASSERT_TRUE(shown("/Hunt/UI/GameOverPanel"));
    }
    // The screen pictures of that shape in the frame the window would draw now.
    int pictures(ScreenShape shape) {
        // Builds the description of a 1280 by 720 frame without opening a window, so the test sees
        // what would be drawn and not just which objects are active.
        describe_frame(session.world(), 1280, 720, frame);
        return static_cast<int>(std::count_if(frame.screen.begin(), frame.screen.end(),
                                              [shape](const FrameScreenPicture& p) { return p.shape == shape; }));
    }
    FrameDescription frame;
    // Compares whole lines; a longer line that merely contains the text does not match.
    bool logged(const std::string& line) {
        const auto& lines = log.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(HuntRoad, AWonHuntPaysTheStagesWinScoreAndNextRaisesTheStage) {
    mountain(1);
    // Taken once the hunt is open, so the differences below measure only what its ending pays.
    const int before = cash();
    const int win = std::stoi(stage_field(1, "WinScore"));
    EXPECT_EQ(value("/Hunt/UI/GamePanel/TopBar/Kills#Text.text"), "\"0 / 3\"");

    for (const char* raptor : {"Raptor1", "Raptor2", "Raptor3"}) shoot_down(std::string("/Stages/Stage1/") + raptor);
    // Time must really pass here, since the complete panel comes after a wait and not with the
    // last kill.
    run("step-seconds 3.2\n");  // the complete sequence's wait

    EXPECT_TRUE(shown("/Hunt/UI/CompletePanel"));
    EXPECT_FALSE(shown("/Hunt/UI/GameOverPanel"));
    // Compared with the amount before the hunt, so a win score paid twice fails as well.
    EXPECT_EQ(cash(), before + win);
    EXPECT_EQ(value("/Hunt/UI/CompletePanel/Score#Text.text"), "\"" + std::to_string(win) + "\"");
    EXPECT_EQ(value("/Hunt/UI/CompletePanel/Kills#Text.text"), "\"3 / 3\"");
    EXPECT_EQ(value("time-scale"), "0");
    EXPECT_EQ(number("pref get MountainEnvLevel"), 1) << "a win alone does not raise the stage";

    // Time scale is 0 at this point, so the button must work while the hunt is frozen. The cash is
    // checked again afterwards because Next must not pay a second time.
    run("click /Hunt/UI/CompletePanel/Next\nstep 5\n");
    EXPECT_EQ(number("pref get MountainEnvLevel"), 2);
    EXPECT_TRUE(shown("/Canvas/LevelSelectionPanel")) << "the menu opens on stage selection";
    EXPECT_EQ(value("/Canvas/LevelSelectionPanel/Briefing/ShowLevel#Text.text"), "\"2\"");
    EXPECT_EQ(cash(), before + win);
}

TEST_F(HuntRoad, TheCountdownRunningOutPaysTheFailedScore) {
    mountain(1);
    const int before = cash();
    const int failed = std::stoi(stage_field(1, "FailedScore"));
    // Thirty frames of 1/60 s make 0.5 s, which takes the 0.4 s left past zero but stays well
    // short of the panel's wait.
    run("set GameManager::Timer 0.4\nstep 30\n");
    EXPECT_EQ(value("/Hunt/UI/GamePanel/TopBar/Timer#Text.text"), "\"0 : 0\"");
    EXPECT_FALSE(shown("/Hunt/UI/GameOverPanel")) << "the panel waits 3 s";

    // Four seconds leave a margin over the wait of three.
    until_game_over(4);
    EXPECT_EQ(cash(), before + failed);
    EXPECT_EQ(value("/Hunt/UI/GameOverPanel/Score#Text.text"), "\"" + std::to_string(failed) + "\"");
    EXPECT_EQ(value("/Hunt/UI/GameOverPanel/Kills#Text.text"), "\"0 / 3\"");
}

TEST_F(HuntRoad, ThePlayerBittenToDeathLosesTheHunt) {
    // Two bites to death; 10.5 leaves half a hit point after the first, which is a death
    // although the bar still shows a fraction (the hunt froze there, with no panel).
    for (const char* hit_points : {"15", "10.5"}) {
        SCOPED_TRACE(hit_points);
        // Each round opens a new hunt, and the cash is read again because the previous loss has
        // already paid its failed score.
        mountain(1);
        const int before = cash();
        const int failed = std::stoi(stage_field(1, "FailedScore"));
        run(std::string("set /Player#FPSPlayer.hitPoints ") + hit_points + "\nset GameManager::OneDeath true\n");
        // Coarser frames shorten the wait: 45 s of game time is 1350 frames at 1/30 s and 2700 at
        // 1/60 s.
        console.set_frame_time(1.0f / 30);
        until_game_over(45);
        // Set back because the same console plays the next round.
        console.set_frame_time(1.0f / 60);

        // The limit is 1 and not 0: starting from 10.5, the first bite leaves 0.5, which already
        // has to count as dead.
        EXPECT_LT(std::stof(value("/Player#FPSPlayer.hitPoints")), 1);
        EXPECT_LT(std::stof(value("/Hunt/UI/GamePanel/Health#Slider.value")), 1);
        EXPECT_EQ(value("time-scale"), "0") << "the game-over panel holds the hunt";
        EXPECT_EQ(cash(), before + failed);
        EXPECT_EQ(value("/Ragdoll#RigidBody.mass"), "70") << "the death fade reached black and laid the ragdoll down";
        // The camp test expects this log line, so its absence shows that the bites ended the hunt.
        EXPECT_FALSE(logged("TriggerEnter"));
    }
}

TEST_F(HuntRoad, ADinosaurReachingTheGuardedCampLosesTheHunt) {
    mountain(3);  // "Guard the Camp": the raider walks for the camp
    const int before = cash();
    // Both kinds of loss are told apart below by elimination, as they pay the same failed score.
    const int failed = std::stoi(stage_field(3, "FailedScore"));
    run("set /Player#FPSPlayer.invulnerable true\n");  // the others' bites do not end it first
    console.set_frame_time(1.0f / 30);
    until_game_over(60);

    // The trace left by the dinosaur entering the camp.
    EXPECT_TRUE(logged("TriggerEnter"));
    EXPECT_GT(std::stof(value("GameManager::Timer")), 60) << "well before the countdown";
    // The player is still alive by the limit the bite test uses, which rules out the other way to
    // lose.
    EXPECT_GE(std::stof(value("/Player#FPSPlayer.hitPoints")), 1);
    EXPECT_EQ(cash(), before + failed);
}

TEST_F(HuntRoad, ReachingTheKillTargetWithoutTheRequiredShotKindLoses) {
    mountain(2);  // four kills, one of them by body shot
    // Confirms the premise: if the stage stopped asking for a body shot, four head shots would
    // rightly win and the checks below would mislead.
    ASSERT_EQ(stage_field(2, "BodyShotKill"), "1");
    const int before = cash();
    const int failed = std::stoi(stage_field(2, "FailedScore"));
    // The deaths are called directly, so neither aim nor reloading can affect which kind of shot
    // is counted.
    for (const char* raptor : {"Raptor1", "Raptor2", "Raptor3", "Raptor4"})
        run(std::string("call /Stages/Stage2/") + raptor + " HedDeath 500\n");  // what a head shot's dispatch calls
    run("step 2\n");
    // The kill target is met, 4 of 4, while the body shots stand at 0 of the 1 required; the loss
    // can come only from the second number.
    EXPECT_EQ(number("#GameManager.ShowTotalAnimalKill"), 4);
    EXPECT_EQ(number("#GameManager.BodyShot"), 0);

    until_game_over(4);
    // Meeting the kill count alone must not bring up the win panel, not even beside the other one.
    EXPECT_FALSE(shown("/Hunt/UI/CompletePanel"));
    EXPECT_EQ(cash(), before + failed);
    EXPECT_EQ(value("/Hunt/UI/GameOverPanel/BS#Text.text"), "\"0/1\"");
    EXPECT_EQ(value("/Hunt/UI/GameOverPanel/Kills#Text.text"), "\"4 / 4\"");
}

TEST_F(HuntRoad, KillingTheWrongAnimalShowsTheWarningAndChangesNothing) {
    mountain(1);
    const int before = cash();
    // The printed hit is checked first. Had the shot met a rock or another animal, the unchanged
    // counters below would prove nothing.
    const std::string fired = run("aim /Stages/Stage1/Goat1\nfire\nstep 2\n");
    ASSERT_NE(fired.find("hit /Stages/Stage1/Goat1"), std::string::npos) << fired;

    EXPECT_EQ(value("/Stages/Stage1/Goat1#OtherAnimalAI.Death"), "true");
    // The text is compared exactly, with its trailing space.
    EXPECT_EQ(value("/ShotText#Text3D.text"), "\"Ooop! YOU HAVE NOT KILLED THE SELECTED ANIMAL \"");
    // The penalty is only displayed: the stored cash is compared further down and has not moved.
    EXPECT_EQ(value("/ScoreText#Text3D.text"), "\"-10\"");
    EXPECT_EQ(number("#GameManager.AnimalKilled"), 0);
    EXPECT_EQ(number("#GameManager.ShowTotalAnimalKill"), 0);
    EXPECT_EQ(number("GameManager::WrongKilled"), 0);
    // Longer than the three seconds an ending waits before its panel, so one set off by this shot
    // would have shown by now.
    run("step-seconds 4\n");
    EXPECT_EQ(cash(), before);
    EXPECT_TRUE(shown("/Hunt/UI/GamePanel")) << "the hunt goes on";
    EXPECT_EQ(value("#GameManager.EndStarted"), "false");
    EXPECT_EQ(value("/Hunt/UI/GamePanel/TopBar/Kills#Text.text"), "\"0 / 3\"");
}

TEST_F(HuntRoad, PausingFreezesTheHuntAndResumingRunsIt) {
    mountain(1);
    run("click /Hunt/UI/Controls/Pause\nstep 2\n");
    // Read after the pause has taken hold, so frames counted down before it do not blur the
    // comparison.
    const float paused_at = std::stof(value("GameManager::Timer"));
    run("step 60\n");
    EXPECT_TRUE(shown("/Hunt/UI/PausePanel"));
    EXPECT_FALSE(shown("/Hunt/UI/GamePanel"));
    EXPECT_EQ(value("time-scale"), "0");
    // Exact equality is right here, because a frozen countdown subtracts nothing at all over the
    // 60 frames.
    EXPECT_EQ(std::stof(value("GameManager::Timer")), paused_at);
    EXPECT_EQ(value("/Hunt/UI/PausePanel/Objective#Text.text"), value("#LevelOrganizer.Active_LevelObjective"));
    // The controls are made invisible through their group's alpha, which returns to 1 on resuming.
    EXPECT_EQ(value("/Hunt/UI/Controls#CanvasGroup.alpha"), "0");

    run("click /Hunt/UI/PausePanel/Resume\nstep 60\n");
    EXPECT_TRUE(shown("/Hunt/UI/GamePanel"));
    EXPECT_FALSE(shown("/Hunt/UI/PausePanel"));
    EXPECT_EQ(value("time-scale"), "1");
    EXPECT_EQ(value("/Hunt/UI/Controls#CanvasGroup.alpha"), "1");
    // Sixty frames at 1/60 s take one second off the timer. The tolerance of 0.05 s is three
    // frames' worth, for those around the click.
    EXPECT_NEAR(std::stof(value("GameManager::Timer")), paused_at - 1, 0.05f);
}

TEST_F(HuntRoad, TheCrosshairAndHitMarkerAreDrawnOnlyWhileNoPanelCoversTheHunt) {
    // The crosshair in the frame, and the reticle's ring among the widgets.
    const std::string ring = "/Hunt/UI/GamePanel/HipReticle";
    // Loads the scene directly and stops at the objective panel, which the first checks need to be
    // still open.
    run("pref set-int MountainEnvLevel 1\nload Mountain\nstep 3\n");
    ASSERT_TRUE(shown("/Hunt/UI/ObjectivePanel"));
    EXPECT_EQ(pictures(ScreenShape::crosshair), 0) << "under the objective panel";
    EXPECT_FALSE(shown(ring));

    // The long timer keeps the countdown from ending the hunt midway. The hit is reported one
    // frame before the picture is taken, while its marker still shows.
    run("click /Hunt/UI/ObjectivePanel/Start\nset GameManager::Timer 600\nstep 2\ncall #FPSPlayer UpdateHitTime\nstep 1\n");
    EXPECT_EQ(pictures(ScreenShape::crosshair), 1) << "the hunt running";
    EXPECT_TRUE(shown(ring));
    EXPECT_EQ(pictures(ScreenShape::hitmarker), 1) << "a hit just now";

    // Paused at once, the hit marker's moment has not run out: the panel hides it anyway.
    run("call #FPSPlayer UpdateHitTime\nclick /Hunt/UI/Controls/Pause\nstep 1\n");
    ASSERT_TRUE(shown("/Hunt/UI/PausePanel"));
    EXPECT_EQ(pictures(ScreenShape::crosshair), 0) << "paused";
    EXPECT_EQ(pictures(ScreenShape::hitmarker), 0) << "paused";
    EXPECT_FALSE(shown(ring));

    // Only the crosshair is expected back; the marker is not checked, since its moment may have
    // passed by now.
    run("click /Hunt/UI/PausePanel/Resume\nstep 30\n");
    EXPECT_EQ(pictures(ScreenShape::crosshair), 1) << "resumed";

    // Half a second runs the timer out, and another 3.2 s outlast the wait before the panel.
    run("set GameManager::Timer 0.4\nstep 30\nstep-seconds 3.2\n");
    ASSERT_TRUE(shown("/Hunt/UI/GameOverPanel"));
    EXPECT_EQ(pictures(ScreenShape::crosshair), 0) << "game over";
    EXPECT_FALSE(shown(ring));
}

TEST_F(HuntRoad, AnUpgradedGunsValuesReachTheHuntsWeapon) {
    // The armory: equip the assault starter gun and buy it one upgrade step.
    run("load Menu\nstep 2\npref set-int Cash 1000\n"
        "click /Canvas/Menupanel/Armory\nstep 2\n"
        "click /Canvas/GunSlectionPanel/AssaultTab\nstep 2\n"
        "click /Canvas/AssaultsPanel/Thumb4\nstep 2\n"
        "click /Canvas/AllGunPanel/Equip\nstep 2\n"
        "click /Canvas/GunUpgradPanel/Upgrade\nstep 2\n");
    // The preference names the gun by its catalogue index, which is not its position in the hunt's
    // weapon set, as the check on first_weapon shows.
    EXPECT_EQ(number("pref get EquipIndex"), 4);
    EXPECT_EQ(number("pref get UpgradeDamageValue4"), 1);
    // One upgrade step costs 200 of the 1000 given above, and equipping the starter gun costs
    // nothing.
    EXPECT_EQ(number("pref get Cash"), 800);

    // Goes on from the armory to the hunt by the menu's own buttons, so the upgrade has to reach
    // the weapon the way it does in play.
    run("click /Canvas/AllGunPanel/GoToMission\nstep 2\n"
        "click /Canvas/LevelSelectionPanel/Environments/MountainEnvernment\nstep 2\n"
        "click /Canvas/LevelSelectionPanel/Start\nstep 3\n");
    const std::string carbine = "/Player/Look/Camera/Pivot/Weapons/Carbine#Weapon.";
    EXPECT_EQ(number("/Player/Look/Camera/Pivot/Weapons#WeaponSet.first_weapon"), 5) << "gun 4 sits at position 5";
    // The first argument picks the row and the second the upgrade step. Damage, force and range
    // lie in blocks of twelve, so gun 4 reads rows 4, 16 and 28.
    EXPECT_EQ(number(carbine + "damage"), catalogue(4, 1));
    EXPECT_EQ(number(carbine + "force"), catalogue(12 + 4, 1));
    EXPECT_EQ(std::stof(value(carbine + "range")), catalogue(24 + 4, 1));
    // If both steps held the same damage, a weapon that ignored the upgrade would pass the damage
    // check.
    EXPECT_NE(catalogue(4, 1), catalogue(4, 0)) << "the step must change the damage for this to show anything";
}

}  // namespace
