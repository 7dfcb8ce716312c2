// Navigation on scene objects: a hunt scene authored in JSON builds its mesh when it is
// loaded, and NavAgents walk their objects over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/TerrainCollider.h"

using namespace fh;

namespace {

constexpr float frame_s = 1.0f / 30;

// 60 x 60 m of gentle hills round the origin, an 8 x 8 m rock in the middle that the
// mesh is carved round, and two agents on either side of it.
constexpr const char* hunt = R"({"objects": [
  {"name": "Ground", "position": [-30, 0, -30],
   "components": [{"type": "TerrainCollider", "columns": 61, "rows": 61, "cell_size": 1,
                   "hill_height": 0.4, "hill_size": 25, "seed": 5}]},
  {"name": "Rock", "position": [0, 1, 0],
   "components": [{"type": "BoxCollider", "size": [8, 3, 8], "nav_obstacle": true}]},
  {"name": "Settings", "components": [{"type": "NavSettings", "agent_radius": 0.5, "max_slope": 40}]},
  {"name": "Raptor", "position": [-12, 0, 0], "components": [{"type": "NavAgent", "speed": 4}]},
  {"name": "Deer", "position": [12, 0, -15], "components": [{"type": "NavAgent", "speed": 4}]}
]})";

// Height is left out because targets are given at y = 0 while the agents stand on hills.
float flat_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Runs navigation the way a game does: scenes come from JSON text, world.step() drives the
// systems, and results are read from the agents' objects. The world is declared before the library
// and the two systems that refer to it, so it is destroyed after them. Both systems exist before
// SetUp(), and so before any scene loads.
struct SceneNavTest : testing::Test {
    void SetUp() override {
        // The scene texts name their components by type, so the types are registered before any
        // text is added or loaded.
        register_physics_types();
        register_nav_types();
        lib.attach(world);
        lib.add_scene_text("Hunt", hunt);
        lib.add_scene_text("Bare", R"({"objects": [
          {"name": "Ground", "components": [{"type": "TerrainCollider", "columns": 21, "rows": 21}]},
          {"name": "Raptor", "position": [5, 0, 5], "components": [{"type": "NavAgent"}]},
          {"name": "Deer", "position": [8, 0, 5], "components": [{"type": "NavAgent"}]}]})");
        lib.add_template_text("Calf", R"({"name": "Calf", "components": [{"type": "NavAgent", "speed": 5}]})");
    }
    // A fatal failure here returns only from load(), not from the test that called it.
    void load(const char* scene) { ASSERT_TRUE(world.load_scene_now(scene)); }
    // The path must name an object that has a NavAgent, since both lookups are dereferenced
    // directly.
    NavAgent& agent(const char* path) { return *world.find_path(path)->get_component<NavAgent>(); }
    Vec3 at(const NavAgent& a) const { return a.transform().position(); }

    // Frames until the agent is within `near` of target (seen from above), at most
    // `seconds`; every frame it must keep out of the rock. Returns the time or -1.
    float walk(NavAgent& a, Vec3 target, float near, float seconds) {
        // As the time is taken before the step, arrival in the first frame gives 0, and callers
        // test for >= 0.
        for (float t = 0; t < seconds; t += frame_s) {
            world.step(frame_s);
            const Vec3 p = at(a);
            // The rock reaches 4 m from the origin in x and z, and a point is in it only when both
            // are within reach. With a 0.5 m radius the agent's centre should keep about 4.5 m
            // off, so 4.1 leaves some slack.
            EXPECT_FALSE(std::fabs(p.x) < 4.1f && std::fabs(p.z) < 4.1f) << "in the rock at " << p.x << ", " << p.z;
            // Never reset, so it covers every walk made in one test. It tells a detour from a
            // straight crossing.
            widest_z = std::max(widest_z, std::fabs(p.z));
            if (flat_distance(p, target) < near) return t;
        }
        return -1;
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += frame_s) world.step(frame_s);
    }

    World world;
    // The scenes and the template are added as text in SetUp(), so the library needs no real
    // folder.
    ContentLibrary lib{"/nonexistent"};
    PhysicsSystem physics{world};
    NavSystem nav{world};
    float widest_z = 0;
};

}  // namespace

TEST_F(SceneNavTest, LoadedHuntBuildsItsMeshAndAnAgentSentAcrossGoesRoundTheRockAndArrives) {
    load("Hunt");
    ASSERT_TRUE(nav.has_mesh());
    NavAgent& raptor = agent("/Raptor");
    ASSERT_TRUE(raptor.on_mesh());
    EXPECT_EQ(nav.agent_count(), 2);

    const Vec3 target{12, 0, 0};
    ASSERT_TRUE(raptor.set_destination(target));
    // At 4 m/s the raptor covers at most 6 m of its 12 m to the rock's centre, so it is still
    // under way and short of the rock when the checks below run.
    run(1.5f);
    // Under way it faces where it goes.
    const Vec3 v = raptor.velocity();
    ASSERT_GT(v.length(), 1.0f);
    // A dot product above 0.9 means within about 26 degrees. The vertical part of the velocity is
    // dropped, so walking up or down a slope does not count as a turn.
    EXPECT_GT(dot(raptor.transform().forward(), Vec3{v.x, 0, v.z}.normalized()), 0.9f);
    EXPECT_TRUE(raptor.has_path());
    EXPECT_GT(raptor.remaining_distance(), 10.0f);  // round the rock, not through it

    EXPECT_GE(walk(raptor, target, 0.3f, 15), 0) << "never arrived; stands at " << at(raptor).x << ", " << at(raptor).z;
    // The target is on the line z = 0 and the rock's sides are at z = 4 and -4, so only a real
    // detour goes wider than this.
    EXPECT_GT(widest_z, 4.0f);
    // It stands on the ground.
    auto ground = world.find_path("/Ground")->get_component<TerrainCollider>()->height_at(at(raptor));
    ASSERT_TRUE(ground);
    // Much tighter than the 0.25 m allowed in the crowd tests: the object must stand on the
    // terrain itself, not at the mesh's approximate height.
    EXPECT_NEAR(at(raptor).y, *ground, 0.05f);
}

TEST_F(SceneNavTest, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
    load("Hunt");
    NavAgent& raptor = agent("/Raptor");
    ASSERT_TRUE(raptor.set_destination({100, 0, 0}));
    auto d = raptor.destination();
    ASSERT_TRUE(d);
    // The terrain ends at x = 30 and the mesh stops about an agent radius before that.
    EXPECT_GT(d->x, 28.0f);
    EXPECT_LT(d->x, 30.01f);
    EXPECT_NEAR(d->z, 0, 0.5f);
    EXPECT_GE(walk(raptor, *d, 0.3f, 20), 0);
}

TEST_F(SceneNavTest, TwoAgentsSentThroughEachOtherKeepApartAndBothArrive) {
    load("Hunt");
    NavAgent& a = agent("/Raptor");
    NavAgent& b = agent("/Deer");
    // Puts the raptor on the deer's line, z = -15, which is clear of the rock. The two then meet
    // head on with nothing else to steer round.
    a.warp({-10, 0, -15});
    const Vec3 a_to{10, 0, -15}, b_to{-10, 0, -15};
    a.set_destination(a_to);
    b.set_destination(b_to);
    float closest = 1e9f;
    bool a_there = false, b_there = false;
    for (float t = 0; t < 20 && !(a_there && b_there); t += frame_s) {
        world.step(frame_s);
        closest = std::min(closest, flat_distance(at(a), at(b)));
        // Once set, the flag stays set, so an agent nudged off its goal by the other still counts
        // as having arrived.
        a_there = a_there || flat_distance(at(a), a_to) < 0.5f;
        b_there = b_there || flat_distance(at(b), b_to) < 0.5f;
    }
    EXPECT_TRUE(a_there);
    EXPECT_TRUE(b_there);
    EXPECT_GT(closest, 0.8f);  // radii 0.5 + 0.5
}

TEST_F(SceneNavTest, StopHoldsTheAgentWhereItIsAndResumeWalksOn) {
    load("Hunt");
    NavAgent& raptor = agent("/Raptor");
    const Vec3 target{-12, 0, 20};
    raptor.set_destination(target);
    run(1.0f);
    raptor.stop();
    // One step lets the halt reach the object before its position is noted. After that it may not
    // move even a millimetre in a second.
    world.step(frame_s);
    const Vec3 held = at(raptor);
    run(1.0f);
    EXPECT_TRUE(raptor.is_stopped());
    EXPECT_LT(flat_distance(at(raptor), held), 1e-3f);
    EXPECT_LT(raptor.velocity().length(), 1e-3f);
    ASSERT_TRUE(raptor.destination());
    raptor.resume();
    EXPECT_FALSE(raptor.is_stopped());
    EXPECT_GE(walk(raptor, target, 0.3f, 15), 0);
}

TEST_F(SceneNavTest, StoppingDistanceHaltsShortWithoutCountingAsStopped) {
    load("Hunt");
    NavAgent& raptor = agent("/Raptor");
    raptor.stopping_distance = 2;
    const Vec3 target{-12, 0, 15};
    raptor.set_destination(target);
    // The 15 m take about 4 s at full speed, so by now the agent has long since come to rest 2 m
    // short of the target.
    run(8);
    const float short_by = flat_distance(at(raptor), target);
    EXPECT_GT(short_by, 1.5f);
    EXPECT_LT(short_by, 2.1f);
    // is_stopped() reports a call to stop(), not standing still, so the next destination sets the
    // agent off without resume().
    EXPECT_FALSE(raptor.is_stopped());
    EXPECT_LT(raptor.velocity().length(), 1e-3f);
    raptor.set_destination({-12, 0, -15});  // a new destination walks on
    // The stopping distance is still 2 m, so the usual 0.3 m would never be reached.
    EXPECT_GE(walk(raptor, {-12, 0, -15}, 2.1f, 15), 0);
}

TEST_F(SceneNavTest, MovingTheObjectByHandPutsTheAgentThere) {
    load("Hunt");
    NavAgent& raptor = agent("/Raptor");
    // Moves the object without telling the agent. The navigation system has to take the new place
    // over, not write its own old position back.
    raptor.transform().set_position({-20, 0, 20});
    run(0.5f);
    EXPECT_LT(flat_distance(at(raptor), {-20, 0, 20}), 0.1f);
    raptor.set_destination({-20, 0, 10});
    EXPECT_GE(walk(raptor, {-20, 0, 10}, 0.3f, 10), 0);
}

TEST_F(SceneNavTest, AgentsMadeFromTemplatesJoinTheCrowdAndLeaveWithTheirObject) {
    load("Hunt");
    std::vector<std::string> errors;
    TemplateRef calf = lib.find_template("Calf", errors);
    ASSERT_TRUE(calf) << (errors.empty() ? "" : errors[0]);
    SceneObject* made = world.instantiate(*calf, {-15, 0, 20}, Quat::identity());
    ASSERT_TRUE(made);
    NavAgent& a = *made->get_component<NavAgent>();
    // No step has run since instantiate(), so the agent must have joined the crowd while the
    // object was being made.
    EXPECT_TRUE(a.on_mesh());
    EXPECT_EQ(nav.agent_count(), 3);
    a.set_destination({15, 0, 20});
    EXPECT_GE(walk(a, {15, 0, 20}, 0.3f, 15), 0);

    world.destroy(*made);
    // The removal is checked after a step, whereas disabling the deer below must take it out of
    // the crowd at once.
    world.step(frame_s);
    EXPECT_EQ(nav.agent_count(), 2);
    agent("/Deer").set_enabled(false);
    EXPECT_EQ(nav.agent_count(), 1);
}

TEST_F(SceneNavTest, WithoutNavSettingsAgentsStayPutAndTheLogSaysSoOnce) {
    // Opened before the scene loads, so a warning given during loading is counted as well.
    LogCapture log;
    load("Bare");
    EXPECT_FALSE(nav.has_mesh());
    NavAgent& raptor = agent("/Raptor");
    raptor.set_destination({15, 0, 15});
    agent("/Deer").set_destination({1, 0, 1});
    // Two agents with destinations over some 30 frames would repeat the warning many times if it
    // were given for each agent or each frame.
    run(1);
    // An exact comparison: without a mesh the object must not be moved at all, not even set down
    // on the ground.
    EXPECT_EQ(at(raptor), (Vec3{5, 0, 5}));
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("has no navigation mesh") != std::string::npos; }),
              1);
    // The hunt loaded next has one, and its agents walk.
    load("Hunt");
    EXPECT_TRUE(nav.has_mesh());
    // Looked up again, because the earlier reference belongs to the agent of the Bare scene.
    EXPECT_TRUE(agent("/Raptor").on_mesh());
}
