// The stage catalogue, the mission state and the activation of a hunt scene's stage.

#include "hunt/HuntFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

// Each stage gets a kill target found nowhere else in the scene, so the static
// LevelManager::AnimalsToKill tells which handler registered: 13 can only come from stage 3. The
// fixture keeps that static apart from the scene, so a test that expects it untouched must set it
// first.
struct StagesTest : HuntFixture {
    // A scene with `count` stage objects whose kill targets are 10 + their stage number.
    static std::string stage_scene(int count, const std::string& manager_extra = "") {
        // The loop builds two lists side by side: the stage objects and the references to them.
        // For a count of 2, refs becomes "~/1","~/2", matching the children named 1 and 2 below
        // Stages.
        std::string stages, refs;
        for (int i = 1; i <= count; ++i) {
            if (i > 1) stages += ",", refs += ",";
            stages += R"({"name": ")" + std::to_string(i) +
                      R"(", "active": false, "components": [{"type": "LevelHandler", "NAnimlKill": )" +
                      std::to_string(10 + i) + "}]}";
            refs += "\"~/" + std::to_string(i) + "\"";
        }
        // The extra text is spliced in right after the LevelToActive array, so it must bring its
        // own leading comma, as in , "MaxLevels": 5.
        return R"({"objects": [{"name": "Stages", "components": [{"type": "LevelManager", "LevelToActive": [)" +
               refs + "]" + manager_extra + R"(}], "children": [)" + stages + "]}]}";
    }
    // Lists the active stages in ascending order, so comparing with {3} checks both that stage 3
    // is on and that the others are off. Scenes with fewer than eight stages work too, since a
    // path that is not found is skipped.
    std::vector<int> active_stages() {
        std::vector<int> out;
        for (int i = 1; i <= 8; ++i)
            if (SceneObject* o = world.find_path("/Stages/" + std::to_string(i)); o && o->active_self()) out.push_back(i);
        return out;
    }
};

TEST_F(StagesTest, MissionComesFromTheArrayOfCurrentEnvIndexNotLastEnvironment) {
    // The menu scene brings the LevelOrganizer, so it must be loaded before instance is
    // dereferenced.
    ASSERT_TRUE(world.load_scene_now("Menu"));
    prefs.set_int("CurrentEnvIndex", 1);  // Forest ...
    prefs.set_int("LastEnviernment", 1);  // ... although this 1 means Island
    LevelOrganizer& org = *LevelOrganizer::instance;
    org.Active_IsPlayerWalk = true;
    org.SetCurrentMissionState(2);

    EXPECT_EQ(org.Active_LevelName, "Forest 2");
    EXPECT_EQ(org.Active_LevelNum, 2);
    EXPECT_FLOAT_EQ(org.ActiveLevelTimer, 200);
    EXPECT_EQ(org.Active_LevelObjective, "Kill 2 raptors");
    EXPECT_EQ(org.Active_LevelWinCash, 500);
    EXPECT_EQ(org.Active_CurrenctRequriedGun, RequireGun::Asualt);
    EXPECT_TRUE(org.Active_IsPlayerWalk);  // never copied

    prefs.set_int("CurrentEnvIndex", 0);
    // Mission numbers count from 1, so mission 1 is the first entry of the environment. The
    // preference is read at the call, which is why changing it beforehand is enough to switch
    // environments.
    org.SetCurrentMissionState(1);
    EXPECT_EQ(org.Active_LevelName, "Ridge");
    EXPECT_FLOAT_EQ(org.ActiveLevelTimer, 42);
}

TEST_F(StagesTest, OutOfRangeMissionsLeaveTheMissionAsItWas) {
    ASSERT_TRUE(world.load_scene_now("Menu"));
    LevelOrganizer& org = *LevelOrganizer::instance;
    prefs.set_int("CurrentEnvIndex", 1);
    // Mission 3 is the last valid one of this environment. Its name and its timer of 300 are the
    // known values that each refused call below has to leave in place.
    org.SetCurrentMissionState(3);
    struct Case {
        int env, mission;
        const char* logged;
    };
    // The cases step just past both ends of each range. An environment without missions reports
    // the range 1 to 0, so even mission 1 is refused there.
    for (const Case& c : {Case{5, 1, "CurrentEnvIndex 5 names no environment"},
                          Case{-1, 1, "CurrentEnvIndex -1 names no environment"},
                          Case{1, 0, "mission 0 is outside ForestlevelData (1 to 3)"},
                          Case{1, 4, "mission 4 is outside ForestlevelData (1 to 3)"},
                          Case{2, 1, "mission 1 is outside IslandlevelData (1 to 0)"}}) {
        // Clearing the log first makes sure that the expected message comes from this case and not
        // from an earlier one.
        log.clear();
        prefs.set_int("CurrentEnvIndex", c.env);
        org.SetCurrentMissionState(c.mission);
        EXPECT_EQ(org.Active_LevelName, "Forest 3") << c.env << " " << c.mission;
        EXPECT_FLOAT_EQ(org.ActiveLevelTimer, 300);
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
}

TEST_F(StagesTest, ALaterOrganizerRemovesItselfAndTheFirstKeepsItsMission) {
    ASSERT_TRUE(world.load_scene_now("Menu"));
    LevelOrganizer* first = LevelOrganizer::instance.get();
    prefs.set_int("CurrentEnvIndex", 1);
    first->SetCurrentMissionState(2);

    ASSERT_TRUE(world.load_scene_now("Menu"));  // the menu again brings a second organizer
    // The step lets the second organizer's removal take effect before the organizers are counted.
    world.step(dt);
    EXPECT_EQ(LevelOrganizer::instance.get(), first);
    EXPECT_EQ(first->Active_LevelName, "Forest 2");
    int organizers = 0;
    // A destroyed object may still be in the world's list, so it must be skipped or the removed
    // organizer could be counted.
    for (auto& o : world.objects())
        if (!o->is_destroyed() && o->get_component<LevelOrganizer>()) ++organizers;
    EXPECT_EQ(organizers, 1);
    EXPECT_TRUE(log.contains("removes itself"));
}

TEST_F(StagesTest, TheStoredStageOfTheSceneIsTheOnlyActiveOneAndItsHandlerRegistersLast) {
    // Both preferences are set before either load, so a scene that read the wrong one would
    // activate the other stage: Jungle takes 3 from ForestEnvLevel, Mountain takes 5 from
    // MountainEnvLevel.
    prefs.set_int("ForestEnvLevel", 3);
    prefs.set_int("MountainEnvLevel", 5);
    load("Jungle", stage_scene(8));
    EXPECT_EQ(active_stages(), std::vector<int>{3});
    EXPECT_EQ(LevelManager::AnimalsToKill, 13);
    EXPECT_EQ(LevelHandler::instance.get(), at("/Stages/3").get_component<LevelHandler>());
    EXPECT_EQ(LevelManager::instance->CurrentLevel(), 1);

    load("Mountain", stage_scene(8));
    EXPECT_EQ(active_stages(), std::vector<int>{5});
    EXPECT_EQ(LevelManager::instance->CurrentLevel(), 2);
}

TEST_F(StagesTest, AnotherSceneKeepsItsAuthoredStage) {
    prefs.set_int("ForestEnvLevel", 3);
    // Practice has no stored stage, so the 3 set above must not matter: the authored 6 wins and
    // gives a target of 10 + 6 = 16.
    load("Practice", stage_scene(8, R"(, "CurrentStageLevel": 6)"));
    EXPECT_EQ(LevelManager::instance->CurrentLevel(), 0);
    EXPECT_EQ(active_stages(), std::vector<int>{6});
    EXPECT_EQ(LevelManager::AnimalsToKill, 16);
}

TEST_F(StagesTest, OutOfRangeStageNumbersActivateNothingWithALogLine) {
    struct Case {
        int stage, objects;
        std::string manager_extra, logged;
    };
    // Three limits are tried: the numbers just outside the stage list, a MaxLevels of 5 that
    // refuses stage 6 although eight objects exist, and a list of four that cannot supply stage 5.
    for (const Case& c : {Case{0, 8, "", "stage 0 is outside 1 to 8"}, Case{9, 8, "", "stage 9 is outside 1 to 8"},
                          Case{-3, 8, "", "stage -3 is outside 1 to 8"},
                          Case{6, 8, R"(, "MaxLevels": 5)", "stage 6 is above MaxLevels 5"},
                          Case{5, 4, "", "stage 5 is outside 1 to 4"}}) {
        log.clear();
        // Stage targets run from 11 to 18, so a 77 that survives the load shows that no handler
        // wrote its own.
        LevelManager::AnimalsToKill = 77;
        prefs.set_int("ForestEnvLevel", c.stage);
        load("Jungle", stage_scene(c.objects, c.manager_extra));
        EXPECT_TRUE(active_stages().empty()) << c.logged;
        EXPECT_EQ(LevelManager::AnimalsToKill, 77) << c.logged;
        EXPECT_EQ(LevelManager::instance->ActiveStageHandler(), nullptr);
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
}

TEST_F(StagesTest, AHuntOnAnOutOfRangeStageRunsAndPaysNothing) {
    // The single kill below would meet this leftover target, so a win would show that the old
    // value still counted.
    LevelManager::AnimalsToKill = 1;  // kept from an earlier stage
    start_hunt(StageSpec{}, 9);
    begin();
    kill_dino(1, 1);
    // Five seconds give a delayed win or payment time to appear, so the checks do not simply look
    // too early.
    run(5);
    EXPECT_TRUE(log.contains("stage 9 is outside 1 to 8"));
    EXPECT_TRUE(log.contains("stage 9 has no stage handler"));
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(shown("/UI/CompletePanel"));
}

}  // namespace
