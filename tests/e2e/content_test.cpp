// The authored content holds together: the menu's stage records and the hunt scenes'
// stage handlers tell the same objectives, every stage can be won, each environment has
// a herd, the second waves sit where the dinosaurs reveal them, the templates load, and
// the gun catalogue keeps its categories apart.

#include <filesystem>
#include <set>

#include "e2e/RoadFixture.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/SkinnedMeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/hunt/AnimalHunt.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/hunt/LevelOrganizer.h"
#include "game/wildlife/Animalcheck.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/AttackingBeastAI.h"
#include "game/wildlife/OtherAnimalAI.h"
#include "game/wildlife/SurvivalAI.h"

using namespace fh;
using namespace fh::test;

namespace {

// One row per hunt scene. The key names the stored stage number that the tests set before they
// load the scene.
struct Environment {
    const char* scene;
    const char* progress_key;
    int env;                 // "CurrentEnvIndex"
    std::set<int> waves;     // stages whose second kill reveals more dinosaurs
};

// The key cannot be built from the scene's name: Jungle keeps its progress under "ForestEnvLevel".
// A stage that gains or loses a second wave needs its number changed in the last column too, as
// only listed stages have their hidden dinosaurs checked.
const Environment environments[] = {
    {"Mountain", "MountainEnvLevel", 0, {6}},
    {"Jungle", "ForestEnvLevel", 1, {4, 6}},
    {"Island", "IslandEnvLevel", 2, {4, 5, 6}},
};

struct ContentTest : RoadFixture, testing::WithParamInterface<Environment> {};

// Menu is loaded once, for the organizer that holds the mission record. Each of the eight stages
// is then selected, its hunt scene loaded, and the record compared with the stage handler that
// came up. The organizer pointer is kept through all these loads, so the test relies on the
// organizer outliving the Menu scene.
TEST_P(ContentTest, EveryStageAgreesWithItsRecordAndCanBeWon) {
    const Environment& e = GetParam();
    run("load Menu\nstep 1\n");
    LevelOrganizer* organizer = LevelOrganizer::instance.get();
    ASSERT_TRUE(organizer);
    // Tallies over the eight stages, checked after the loop. Each environment is a test of its
    // own, so each must reach the minimums by itself.
    int infrared = 0, by_kind[4] = {}, herds = 0;
    for (int stage = 1; stage <= 8; ++stage) {
        SCOPED_TRACE(std::string(e.scene) + " stage " + std::to_string(stage));
        // The environment, the stored stage and the organizer's record are all set before the
        // load, so that the scene comes up on the stage under test. Set afterwards, they would
        // leave the handler of an earlier choice to be compared.
        session.prefs().set_int("CurrentEnvIndex", e.env);
        session.prefs().set_int(e.progress_key, stage);
        organizer->SetCurrentMissionState(stage);
        ASSERT_TRUE(session.world().load_scene_now(e.scene));
        run("step 1\n");
        // A scene without a manager gives null here and fails the assertion below, instead of
        // crashing the whole test program.
        LevelHandler* h = LevelManager::instance ? LevelManager::instance->ActiveStageHandler() : nullptr;
        ASSERT_TRUE(h);

        // The record the menu shows is the stage the hunt plays.
        EXPECT_EQ(organizer->Active_LevelNum, stage);
        EXPECT_EQ(organizer->Active_NumberOfDinosToKill, h->NAnimlKill);
        EXPECT_EQ(organizer->Active_KillWithBodyShot, h->BodyShotKill);
        EXPECT_EQ(organizer->Active_KillWithBrainShot, h->HeadShotKill);
        EXPECT_EQ(organizer->Active_KillWithLungsShot, h->LungShotKill);
        EXPECT_EQ(organizer->Active_LevelWinCash, h->WinScore);
        EXPECT_EQ(organizer->Active_LevelFailedCash, h->FailedScore);
        EXPECT_EQ(organizer->Active_IsInfraredLevel, h->Infrared);
        // Compared exactly, one step after the load, so the countdown must not have started to run
        // down by then.
        EXPECT_EQ(GameManager::Timer, organizer->ActiveLevelTimer);
        EXPECT_GT(organizer->ActiveLevelTimer, 60);

        // Enough targets for the kill target, enough dinosaurs for the shot kinds.
        std::vector<AttackingAI*> dinos;
        std::vector<AttackingBeastAI*> beasts;
        std::vector<SurvivalAI*> survivors;
        h->object().get_components_in_children(dinos, true);
        h->object().get_components_in_children(beasts, true);
        h->object().get_components_in_children(survivors, true);
        std::vector<OtherAnimalAI*> grazers;
        h->object().get_components_in_children(grazers, true);
        // Adds 1 for a stage with at least twelve survivors and grazers together and at least one
        // AttackingAI among them. Seven survivors, five grazers and one raptor count; the same
        // twelve without a raptor do not.
        herds += survivors.size() + grazers.size() >= 12 && !dinos.empty();
        // Grazers are left out of this sum, so a stage that could reach its kill target only with
        // their help fails here.
        EXPECT_GE(dinos.size() + beasts.size() + survivors.size(), static_cast<size_t>(h->NAnimlKill));
        // The shot kinds are added up because each kill asked for needs a dinosaur of its own: two
        // body shots and one head shot take three. Beasts and survivors cannot stand in for them.
        EXPECT_LE(h->BodyShotKill + h->HeadShotKill + h->LungShotKill, static_cast<int>(dinos.size()));
        EXPECT_EQ(h->AnimalAttackingAI.size(), dinos.size()) << "the infrared switch reaches every dinosaur";
        // The number of spawn points is the least number of waypoints a dinosaur may have: with
        // four spawn points, a list of four or more passes and one of three fails.
        const int crossing = static_cast<int>(session.world().find_component<Animalcheck>()->SpawnPoint.size());
        for (AttackingAI* d : dinos) EXPECT_GE(static_cast<int>(d->WayPoints.size()), crossing) << d->object().path();

        // The second wave: entries 2 and 3, hidden until the second kill.
        if (e.waves.count(stage)) {
            // This has to stop the test on a short list, since the loop reads entries 2 and 3
            // directly.
            ASSERT_GE(h->AnimalSelection.size(), 4u);
            for (size_t i : {2u, 3u}) {
                ASSERT_TRUE(h->AnimalSelection[i]);
                EXPECT_FALSE(h->AnimalSelection[i]->active_self());
                EXPECT_TRUE(h->AnimalSelection[i]->get_component<AttackingAI>());
            }
            EXPECT_EQ(beasts.size() + survivors.size(), 0u) << "only dinosaur kills count towards the reveal";
        }
        infrared += h->Infrared;
        // Slot 0 counts the stages that ask for no shot kind at all; slots 1 to 3 count those
        // asking for body, head and lung shots. A stage that asks for both body and head shots
        // adds to two slots.
        by_kind[0] += h->BodyShotKill + h->HeadShotKill + h->LungShotKill == 0;
        by_kind[1] += h->BodyShotKill > 0;
        by_kind[2] += h->HeadShotKill > 0;
        by_kind[3] += h->LungShotKill > 0;
    }
    EXPECT_GE(infrared, 1) << "a night stage";
    EXPECT_GE(herds, 1) << "a stage of a dozen deer or goats with raptors among them";
    for (int k = 0; k < 4; ++k) EXPECT_GE(by_kind[k], 1) << "objective kind " << k;
}

// Stage 8 is stored before the load, so this looks at the scene as it stands for the last stage
// only.
TEST_P(ContentTest, EveryDrawnThingIsAPrimitiveWithAColourAndThePatrolPointsExist) {
    const Environment& e = GetParam();
    session.prefs().set_int(e.progress_key, 8);
    run("load " + std::string(e.scene) + "\nstep 1\n");
    static const std::set<std::string> primitives = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    int drawn = 0;
    // Only skinned renderers have their model and material checked; a plain MeshRenderer just adds
    // to the count. An object that carries both is counted twice.
    for (const auto& o : session.world().objects()) {
        if (auto* skinned = o->get_component<SkinnedMeshRenderer>()) {
            EXPECT_TRUE(primitives.count(skinned->model)) << o->path() << ": " << skinned->model;
            EXPECT_TRUE(skinned->material()) << o->path() << " has no colour";
            ++drawn;
        }
        if (o->get_component<MeshRenderer>()) ++drawn;
    }
    // A scene that loaded almost empty would pass the loop above without checking anything; this
    // minimum catches it.
    EXPECT_GT(drawn, 20);
    // The points are looked up by exact name, W1 to W20 and P1 to P7, so renaming one or leaving a
    // gap in the numbers fails.
    for (int i = 1; i <= 20; ++i) EXPECT_TRUE(session.world().find_by_name("W" + std::to_string(i))) << i;
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(session.world().find_by_name("P" + std::to_string(i))) << i;
}

INSTANTIATE_TEST_SUITE_P(Hunts, ContentTest, testing::ValuesIn(environments),
                         [](const auto& info) { return std::string(info.param.scene); });

// The animal flow's hunts: one stage per hunted animal, picked by the stored animal.
struct AnimalHuntContent : RoadFixture, testing::WithParamInterface<const char*> {
    // Whether each of the stage's targets carries a body and a head zone collider.
    static bool zoned(SceneObject& animal, const char* body, const char* head) {
        // Searches the animal's children too, as the two zones may sit on different colliders. One
        // collider with each tag is enough; an animal with a body zone but no head zone gives
        // false.
        std::vector<Collider*> colliders;
        animal.get_components_in_children(colliders, true);
        bool b = false, h = false;
        for (Collider* c : colliders) {
            b |= c->object().tag() == body;
            h |= c->object().tag() == head;
        }
        return b && h;
    }
};

// The scene is loaded once to read its lists of animals, objectives and times, then again for each
// animal with that animal stored. Position in the list decides the stage: entry 0 must bring up
// stage 1, entry 1 stage 2. Reordering one list without the others therefore fails.
TEST_P(AnimalHuntContent, EveryStageHuntsItsAnimalAndCanBeWon) {
    const std::string scene = GetParam();
    run("load Menu\nstep 1\n");
    ASSERT_TRUE(session.world().load_scene_now(scene));
    const AnimalHunt* found = session.world().find_component<AnimalHunt>();
    ASSERT_TRUE(found);
    // Copies: the scene is loaded again for each stage.
    const std::vector<std::string> animals = found->Animals, objectives = found->LevelObjectives;
    const std::vector<float> times = found->LevelTimes;
    // An empty list would let the loop below pass without having checked a single stage.
    ASSERT_FALSE(animals.empty());
    for (size_t i = 0; i < animals.size(); ++i) {
        SCOPED_TRACE(scene + " " + animals[i]);
        // Stored before the load, because the stage is picked from this value as the scene comes
        // up.
        session.prefs().set_string("Animal", animals[i]);
        ASSERT_TRUE(session.world().load_scene_now(scene));
        run("step 1\n");
        ASSERT_TRUE(LevelManager::instance);
        EXPECT_EQ(LevelManager::instance->CurrentStageLevel, static_cast<int>(i) + 1);
        LevelHandler* h = LevelManager::instance->ActiveStageHandler();
        ASSERT_TRUE(h);

        // The mission the hunt shows and times is this stage's.
        LevelOrganizer* organizer = LevelOrganizer::instance.get();
        ASSERT_TRUE(organizer);
        // A list of objectives or times shorter than the list of animals makes at() throw, which
        // fails the test instead of reading past the end.
        EXPECT_EQ(organizer->Active_LevelObjective, objectives.at(i));
        EXPECT_EQ(GameManager::Timer, times.at(i));
        EXPECT_GT(GameManager::Timer, 60);
        EXPECT_GT(h->WinScore, h->FailedScore);

        // Targets: the picked animal only, enough of them, each with its two zones; no
        // dinosaurs, so no shot kind can be asked for.
        std::vector<AttackingAI*> dinos;
        std::vector<AttackingBeastAI*> beasts;
        std::vector<SurvivalAI*> survivors;
        h->object().get_components_in_children(dinos, true);
        h->object().get_components_in_children(beasts, true);
        h->object().get_components_in_children(survivors, true);
        EXPECT_TRUE(dinos.empty());
        EXPECT_TRUE(h->AnimalAttackingAI.empty());
        EXPECT_EQ(h->BodyShotKill + h->HeadShotKill + h->LungShotKill, 0);
        EXPECT_GE(static_cast<int>(beasts.size() + survivors.size()), h->NAnimlKill);
        // Without this, a target of zero would satisfy the check above even on a stage with no
        // animals.
        EXPECT_GT(h->NAnimlKill, 0);
        for (AttackingBeastAI* b : beasts) {
            // A prefix test: for the animal "Deer", an object named "Deer2" passes and one named
            // "RedDeer" does not. The tags checked next differ by component, so a beast given a
            // survivor's "Body" and "Head" tags fails.
            EXPECT_EQ(b->object().name().rfind(animals[i], 0), 0u) << b->object().path();
            EXPECT_TRUE(zoned(b->object(), "AttackBodyBeast", "AttackHeadBeast")) << b->object().path();
            EXPECT_GE(b->WayPoints.size(), 3u) << b->object().path();
        }
        for (SurvivalAI* s : survivors) {
            EXPECT_EQ(s->object().name().rfind(animals[i], 0), 0u) << s->object().path();
            EXPECT_TRUE(zoned(s->object(), "Body", "Head")) << s->object().path();
        }
    }
    // An animal the scene does not host plays its first stage.
    session.prefs().set_string("Animal", "Unicorn");
    // No step is run here: the fallback stage must already be chosen, and the message logged, when
    // the load returns.
    ASSERT_TRUE(session.world().load_scene_now(scene));
    EXPECT_EQ(LevelManager::instance->CurrentStageLevel, 1);
    EXPECT_TRUE(log.contains("no stage hunts \"Unicorn\""));
}

TEST_P(AnimalHuntContent, TheHuntSkeletonIsThereAndTheSceneryIsDrawn) {
    run("load " + std::string(GetParam()) + "\nstep 1\n");
    int drawn = 0;
    for (const auto& o : session.world().objects()) drawn += o->get_component<MeshRenderer>() != nullptr;
    EXPECT_GT(drawn, 40);
    for (int i = 1; i <= 20; ++i) EXPECT_TRUE(session.world().find_by_name("W" + std::to_string(i))) << i;
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(session.world().find_by_name("P" + std::to_string(i))) << i;
    // These are full paths from the scene's root, so an object that is moved under another parent
    // fails just as a missing one does.
    for (const char* path : {"/Stages", "/Settings", "/Terrain", "/Camp", "/Crossing", "/Player", "/Hunt/UI/ObjectivePanel"})
        EXPECT_TRUE(session.world().find_path(path)) << path;
}

// The suffix takes the scene's name, as in "_0Jungle". GoogleTest requires suffixes that are
// unique and made of letters, digits and underscores, so a new scene name has to keep to that.
INSTANTIATE_TEST_SUITE_P(AnimalHunts, AnimalHuntContent, testing::Values("NewJungle", "0Jungle", "jungle", "Desert"),
                         [](const auto& info) { return std::string("_") + info.param; });

struct ContentFiles : RoadFixture {};

// Each entry's name without its extension is taken as the template's name, so a file "raptor.json"
// must load as "raptor". Every entry in the folder is tried, and a stray file there fails the
// test. The minimum at the end catches a folder that has lost its templates.
TEST_F(ContentFiles, EveryTemplateLoads) {
    int count = 0;
    for (const auto& f : std::filesystem::directory_iterator(default_content_dir() + "/templates")) {
        std::vector<std::string> errors;
        const std::string name = f.path().stem().string();
        EXPECT_TRUE(session.content().find_template(name, errors)) << name << ": " << (errors.empty() ? "" : errors[0]);
        ++count;
    }
    EXPECT_GE(count, 15);
}

TEST_F(ContentFiles, EverySceneOfTheListLoadsWithoutAWordAboutItsContent) {
    std::vector<std::string> errors;
    const std::vector<std::string> scenes = session.content().scene_list(errors);
    ASSERT_GE(scenes.size(), 4u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        // Hides the fixture's own log and starts afresh for each scene, so that a line logged by
        // one scene is not blamed on the next.
        LogCapture log;
        ASSERT_TRUE(session.world().load_scene_now(scene));
        // Lines about authored data name their file; the scripts' own start-up lines do not.
        for (const std::string& l : log.lines()) EXPECT_EQ(l.find(".json: "), std::string::npos) << l;
    }
}

TEST_F(ContentFiles, TheGunCategoriesDifferAtEveryLevel) {
    // Lines 0-11 damage, 12-23 force, 24-35 range; guns 0-3 sniper, 4-7 assault, 8-11 shotgun.
    auto lowest = [](int table, int category, int level) {
        // Starts far above the values expected, so the first gun replaces it; highest starts at 0
        // and so relies on no value being negative.
        int v = 1 << 30;
        for (int g = category * 4; g < category * 4 + 4; ++g) v = std::min(v, catalogue(table * 12 + g, level));
        return v;
    };
    auto highest = [](int table, int category, int level) {
        int v = 0;
        for (int g = category * 4; g < category * 4 + 4; ++g) v = std::max(v, catalogue(table * 12 + g, level));
        return v;
    };
    enum { damage, force, range };
    enum { sniper, assault, shotgun };
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Not every pair is compared: damage sets sniper against assault only, and force shotgun
        // against sniper only. Range forms a chain, so sniper over shotgun follows from the two
        // checks.
        EXPECT_GT(lowest(damage, sniper, level), highest(damage, assault, level));
        EXPECT_GT(lowest(range, sniper, level), highest(range, assault, level));
        EXPECT_GT(lowest(range, assault, level), highest(range, shotgun, level));
        EXPECT_GT(lowest(force, shotgun, level), highest(force, sniper, level));
        for (int g = 0; g < 12; ++g)
            for (int table : {damage, force, range}) {
                // Level 0 has no level below it to compare with. From level 1 on, each upgrade
                // must raise damage, force and range strictly; a value that stays the same fails.
                if (level == 0) continue;
                EXPECT_GT(catalogue(table * 12 + g, level), catalogue(table * 12 + g, level - 1));
            }
    }
}

}  // namespace
