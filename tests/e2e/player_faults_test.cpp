// Faults a player met in the real scenes, each on the road a player takes: pausing over
// the objective, a finished hunt that could be resumed, armory texts that lagged behind
// the store, silence after a game over, a scope knob that zoomed out of the zoom, and
// deadzone aiming that shot into the ground.

#include "e2e/RoadFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct PlayerFaults : RoadFixture {
    // From the menu into the hunt of an environment, the objective panel still up.
    void open_hunt(const std::string& env_button) {
        run("load Menu\nstep 2\n"
            "click /Canvas/Menupanel/Play\nstep 2\n"
            "click /Canvas/LevelSelectionPanel/Environments/" + env_button + "\nstep 2\n"
            "click /Canvas/LevelSelectionPanel/Start\nstep 3\n");
        ASSERT_TRUE(shown("/Hunt/UI/ObjectivePanel"));
    }
    // Lines a player may try that the game is free to refuse; returns what they printed.
    std::string attempt(const std::string& lines) {
        out.str("");
        std::istringstream in(lines);
        console.run(in, false);
        return out.str();
    }
    float timer() { return std::stof(value("GameManager::Timer")); }
};

TEST_F(PlayerFaults, PausingOverTheObjectiveLeavesTheHuntStopped) {
    open_hunt("ForestEnvernment");
    const float authored = timer();
    EXPECT_FALSE(shown("/Hunt/UI/Controls")) << "no gameplay control before the objective is closed";

    attempt("click /Hunt/UI/Controls/Pause\nstep 2\n"
            "click /Hunt/UI/PausePanel/Resume\nstep 60\n"
            "call #GameManager GamePanelSelect PausePanel\nstep 2\n"
            "call #GameManager Resume\nstep 60\n");
    EXPECT_TRUE(shown("/Hunt/UI/ObjectivePanel"));
    EXPECT_FALSE(shown("/Hunt/UI/GamePanel"));
    EXPECT_FALSE(shown("/Hunt/UI/PausePanel"));
    EXPECT_EQ(timer(), authored) << "the countdown waits for the objective";

    // Closing the objective starts the hunt with its controls.
    run("click /Hunt/UI/ObjectivePanel/Start\nstep 60\n");
    EXPECT_TRUE(shown("/Hunt/UI/Controls"));
    EXPECT_NEAR(timer(), authored - 1, 0.05f);
    run("click /Hunt/UI/Controls/Pause\nstep 2\n");
    EXPECT_TRUE(shown("/Hunt/UI/PausePanel"));
    EXPECT_FALSE(shown("/Hunt/UI/Controls")) << "paused: the controls rest";
    run("click /Hunt/UI/PausePanel/Resume\nstep 2\n");
    EXPECT_TRUE(shown("/Hunt/UI/Controls"));
}

TEST_F(PlayerFaults, AFinishedHuntTakesNoGameplayControl) {
    struct Case {
        const char* ending;  // console lines that end the hunt
        const char* panel;
    };
    for (const Case& c : {Case{"set #GameManager.AnimalKilled 3\nstep 1\nstep-seconds 3.2\n", "/Hunt/UI/CompletePanel"},
                          Case{"set GameManager::Timer 0.4\nstep 30\nstep-seconds 3.2\n", "/Hunt/UI/GameOverPanel"}}) {
        SCOPED_TRACE(c.panel);
        mountain(1);
        // The player paused and resumed once with the pause key: the key remembers time scale 1.
        run("key escape down\nstep 1\nkey escape up\nstep 1\nkey escape down\nstep 1\nkey escape up\nstep 1\n");
        ASSERT_EQ(value("time-scale"), "1");
        run(c.ending);
        ASSERT_TRUE(shown(c.panel));
        const float frozen = timer();
        const std::string gun = "/Player/Look/Camera/Pivot/Weapons/ScoutRifle#Weapon.rounds_in_clip";
        const std::string rounds = value(gun);

        attempt("click /Hunt/UI/Controls/Pause\nstep 2\nclick /Hunt/UI/PausePanel/Resume\nstep 60\n"
                "click /Hunt/UI/Controls/Fire\nclick /Hunt/UI/Controls/Infrared\nstep 2\n"
                "call #GameManager GamePanelSelect PausePanel\nstep 2\ncall #GameManager Resume\nstep 60\n"
                "call #GameManager GamePanelSelect GamePanel\nstep 2\ncall #GameManager InfardButtonFnc\nstep 2\n"
                "key escape down\nstep 1\nkey escape up\nstep 60\n");
        EXPECT_TRUE(shown(c.panel));
        EXPECT_FALSE(shown("/Hunt/UI/GamePanel"));
        EXPECT_FALSE(shown("/Hunt/UI/PausePanel"));
        EXPECT_FALSE(shown("/Hunt/UI/Controls"));
        EXPECT_EQ(value("time-scale"), "0");
        EXPECT_EQ(timer(), frozen);
        EXPECT_EQ(value(gun), rounds) << "no shot";
        EXPECT_EQ(value("#GameManager.InfraredOn"), "false");

        // The panel's own controls still lead out.
        run("click " + std::string(c.panel) + "/Restart\nstep 5\n");
        EXPECT_TRUE(shown("/Hunt/UI/ObjectivePanel")) << "the stage starts again";
        EXPECT_EQ(value("time-scale"), "1");
    }
}

TEST_F(PlayerFaults, TheArmoryTextsFollowAPaidUpgradeAndANewlyEquippedGun) {
    run("load Menu\nstep 2\npref set-int Cash 5000\n"
        "click /Canvas/Menupanel/Armory\nstep 2\n");
    EXPECT_EQ(value("/Canvas/GunUpgradPanel/UpgradePrice#Text.text"), "\"200\"");
    EXPECT_TRUE(shown("/Canvas/TopBar/Equipped/Sniper"));

    run("click /Canvas/GunUpgradPanel/Upgrade\nstep 2\n");
    EXPECT_EQ(number("pref get GunUpgradePrice0"), 550);
    EXPECT_EQ(value("/Canvas/GunUpgradPanel/UpgradePrice#Text.text"), "\"550\"");

    // Buy a shotgun and equip it: the top bar shows its category, the price text its price.
    run("click /Canvas/GunSlectionPanel/ShotGunTab\nstep 2\n"
        "click /Canvas/ShotGunPanel/Thumb9\nstep 2\n"
        "click /Canvas/AllGunPanel/Buy\nstep 2\n"
        "click /Canvas/AllGunPanel/Equip\nstep 2\n");
    ASSERT_EQ(number("pref get EquipIndex"), 9);
    EXPECT_TRUE(shown("/Canvas/TopBar/Equipped/ShotGun"));
    EXPECT_FALSE(shown("/Canvas/TopBar/Equipped/Sniper"));
    EXPECT_FALSE(shown("/Canvas/TopBar/Equipped/Assault"));
    EXPECT_EQ(value("/Canvas/GunUpgradPanel/UpgradePrice#Text.text"), "\"200\"");
    run("click /Canvas/GunUpgradPanel/Upgrade\nstep 2\n");
    EXPECT_EQ(value("/Canvas/GunUpgradPanel/UpgradePrice#Text.text"), "\"550\"");
}

TEST_F(PlayerFaults, SoundComesBackInTheSceneAfterAGameOver) {
    // The hunt's sound settings put the stored level back in the scene that follows.
    run("pref set-int 1 1\npref set-float Sound 0.8\n");  // a player who turned the sound down
    for (const char* leave : {"/Hunt/UI/GameOverPanel/Restart", "/Hunt/UI/GameOverPanel/Menu"}) {
        SCOPED_TRACE(leave);
        mountain(1);
        EXPECT_EQ(value("AudioSystem::master_volume"), "0.8");
        // Without the settings' slider pushing its level every frame the game over mutes.
        run("set /Hunt/Sound/Music#VolumeControl.soundSlider none\n"
            "set GameManager::Timer 0.4\nstep 30\nstep-seconds 3.2\n");
        ASSERT_TRUE(shown("/Hunt/UI/GameOverPanel"));
        EXPECT_EQ(value("AudioSystem::master_volume"), "0") << "the game-over panel is silent";
        EXPECT_EQ(value("AudioSystem::paused"), "false");

        run(std::string("click ") + leave + "\nstep 5\n");
        EXPECT_EQ(value("AudioSystem::master_volume"), "0.8");
        EXPECT_EQ(value("AudioSystem::paused"), "false");
    }

    // A scene without sound settings starts at full volume after a game over.
    mountain(1);
    run("set /Hunt/Sound/Music#VolumeControl.soundSlider none\n"
        "set GameManager::Timer 0.4\nstep 30\nstep-seconds 3.2\nload Demo\nstep 2\n");
    EXPECT_EQ(value("AudioSystem::master_volume"), "1");

    // And one loaded from the pause panel's paused hunt starts unpaused.
    mountain(1);
    run("click /Hunt/UI/Controls/Pause\nstep 2\n");
    ASSERT_EQ(value("AudioSystem::paused"), "true");
    run("load Demo\nstep 2\n");
    EXPECT_EQ(value("AudioSystem::paused"), "false");
}

TEST_F(PlayerFaults, TheScopeKnobStaysAZoomAtAnyFrameRate) {
    const std::string knob = "/Hunt/UI/ScopeView/ScopeCenter/Knob";
    const std::string fov = "/Player/Look/Camera/Pivot/Weapons/ScoutRifle#Weapon.zoom_fov";
    const std::string camera = "/Player/Look/Camera#Camera.field_of_view";
    auto drag = [&](float from, float by, int moves) {
        std::string lines = "drag " + knob + " begin " + std::to_string(from) + "\n";
        for (int i = 1; i <= moves; ++i) lines += "drag " + knob + " move " + std::to_string(from + by * i) + "\n";
        run(lines + "drag " + knob + " end " + std::to_string(from + by * moves) + "\nstep-seconds 1\n");
    };
    for (float dt : {1.0f / 60, 1.0f / 30}) {
        SCOPED_TRACE(dt);
        console.set_frame_time(dt);
        hunt("ForestEnvernment");
        run("click /Hunt/UI/Controls/Zoom\nstep-seconds 0.5\n");
        ASSERT_TRUE(shown("/Hunt/UI/ScopeView"));
        ASSERT_EQ(value(fov), "12");

        // All the way up: the zoom narrows to the authored minimum and stays a zoom.
        drag(100, 5, 60);
        EXPECT_EQ(std::stof(value(fov)), 2);
        EXPECT_EQ(std::stof(value(camera)), 2) << "the camera keeps the zoom";

        // All the way down to the knob's lower limit: 60 steps at either frame rate.
        drag(400, -3, 120);
        EXPECT_EQ(std::stof(value(fov)), 32);
        EXPECT_EQ(std::stof(value(camera)), 32);
    }
}

TEST_F(PlayerFaults, DeadzoneAimingAtRestShootsWhereTheViewLooks) {
    hunt("MountainEnvernment");
    run("set /Player/Look#MouseLook.deadzone_aiming true\nstep 3\n");
    // The gun in hand aims along the weapon root, not along the arm that holds it.
    EXPECT_EQ(value("/Player/Look/Camera/Pivot/Weapons/ScoutRifle#Weapon.look_direction"), "(0, 0, 1)");
}

}  // namespace
