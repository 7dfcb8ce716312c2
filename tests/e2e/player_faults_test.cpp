// Faults a player met in the real scenes, each on the road a player takes: pausing over
// the objective, a finished hunt that could be resumed, and armory texts that lagged
// behind the store.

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

}  // namespace
