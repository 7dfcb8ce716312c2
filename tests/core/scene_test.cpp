/*
 * Scene changes are requested in several ways and then observed by stepping the world:
 * load_scene_now switches before it returns, load_scene during the next step, and the async form a
 * step later still. The fixture registers two scene names and a builder that gives each scene one
 * root object with a labelled Recorder, so the active scene can be told by name, by object or by
 * journal. Other tests cover what outlives a switch, loads that fail, and warnings that are logged
 * once.
 */
#include <gtest/gtest.h>

#include "TestScripts.h"

using namespace fh;
using namespace fh::test;

namespace {
struct SceneTest : testing::Test {
    World world;
    void SetUp() override {
        journal().clear();
        world.set_scene_list({"One", "Two"});
        world.set_scene_builder([](const std::string& name) -> World::SceneBuild {
            // An unknown name is turned down here, before anything is built: the empty SceneBuild
            // tells the world there is nothing to switch to, so the old scene stays.
            if (name != "One" && name != "Two") {
                log_line("no scene named " + name);
                return {};
            }
            // Captures the name by value, because the parameter is a reference and the returned
            // function is run later.
            return [name](World& w) {
                SceneObject& o = w.create_object(name + "Root");
                // The label is set only after add_component returns, yet the journal reads
                // "One.create", so the create and enable callbacks run later than this line.
                o.add_component<Recorder>().label = name;
                return true;
            };
        });
    }
};
}  // namespace

TEST_F(SceneTest, LoadByNameSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(world.load_scene_now("One"));
    EXPECT_EQ(world.active_scene_name(), "One");
    EXPECT_EQ(journal(), (std::vector<std::string>{"One.create", "One.enable"}));
    world.step(0.1f);
    world.load_scene("Two");
    EXPECT_NE(world.find_by_name("OneRoot"), nullptr);  // still there during the frame
    world.step(0.1f);
    EXPECT_EQ(world.active_scene_name(), "Two");
    EXPECT_EQ(world.find_by_name("OneRoot"), nullptr);
    EXPECT_NE(world.find_by_name("TwoRoot"), nullptr);
}

TEST_F(SceneTest, LoadByBuildIndexAndOutOfRangeIndexIsIgnored) {
    world.load_scene_now("One");
    LogCapture log;
    // The list holds "One" at index 0 and "Two" at index 1, so 5 is out of range.
    world.load_scene(5);
    world.step(0.1f);
    EXPECT_EQ(world.active_scene_name(), "One");
    EXPECT_TRUE(log.contains("no scene at build index 5"));
    world.load_scene(1);
    world.step(0.1f);
    EXPECT_EQ(world.active_scene_name(), "Two");
    EXPECT_EQ(world.scene_index("Two"), 1);
}

TEST_F(SceneTest, AsyncLoadReportsDoneOnceTheSceneStands) {
    world.load_scene_now("One");
    auto op = world.load_scene_async("Two");
    // The first step leaves the old scene active and the operation pending; the second completes
    // both together.
    world.step(0.1f);
    EXPECT_FALSE(op->done());
    EXPECT_EQ(world.active_scene_name(), "One");
    world.step(0.1f);
    EXPECT_TRUE(op->done());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(world.active_scene_name(), "Two");
}

TEST_F(SceneTest, KeptObjectsAndStaticsSurviveALoad) {
    world.load_scene_now("One");
    SceneObject& keeper = world.create_object("Keeper");
    world.keep_across_loads(keeper);
    ObjectRef kept(&keeper);
    // Held as an ObjectRef so that it can still be tested after the load has destroyed OneRoot.
    ObjectRef gone(world.find_by_name("OneRoot"));
    Recorder::statics_survive = 42;
    world.load_scene("Two");
    world.step(0.1f);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Recorder::statics_survive, 42);
    Recorder::statics_survive = 0;
}

TEST_F(SceneTest, SceneThatCannotBeBuiltLeavesTheOldOne) {
    world.load_scene_now("One");
    // Starts after the first load, so the exact comparison below sees only the lines of the failed
    // one.
    LogCapture log;
    world.load_scene("Missing");
    world.step(0.1f);
    EXPECT_EQ(world.active_scene_name(), "One");
    EXPECT_NE(world.find_by_name("OneRoot"), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"no scene named Missing"}) << "the builder's reason, and no echo";
}

TEST_F(SceneTest, AMisuseIsSaidOnceForEachScriptThatMeetsIt) {
    SceneObject& a = world.create_object("A");
    SceneObject& b = world.create_object("B");
    Recorder& ra = a.add_component<Recorder>();
    Recorder& rb = b.add_component<Recorder>();
    LogCapture log;
    // Nine calls leave three lines. Script and key together decide what counts as a repeat, not
    // the text: "A: no physics 1" is dropped although its wording is new.
    for (int i = 0; i < 3; ++i) {
        world.warn_once(ra, "no physics", "A: no physics " + std::to_string(i));
        world.warn_once(ra, "no camera", "A: no camera");
        world.warn_once(rb, "no physics", "B: no physics");
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"A: no physics 0", "A: no camera", "B: no physics"}));

    // A new scene set is a new run: it says it again.
    World next;
    Recorder& rc = next.create_object("A").add_component<Recorder>();
    log.clear();
    next.warn_once(rc, "no physics", "A: no physics");
    EXPECT_EQ(log.lines().size(), 1u);
}
