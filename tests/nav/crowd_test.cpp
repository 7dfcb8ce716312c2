/*
 * Drives NavCrowd directly, without scene objects: agents join a crowd on a built mesh, get a
 * destination and are stepped at 30 frames a second, then their positions, velocities and paths
 * are read back. The fixture builds a fresh plane with a box for each test, and tests that need
 * another mesh build their own. Refused calls are checked by their return values and by the log
 * lines they leave.
 */
#include "engine/nav/NavCrowd.h"

#include <gtest/gtest.h>


#include "engine/core/Log.h"
#include "tests/AllocationCounter.h"
#include "tests/nav/NavScenes.h"

namespace fh {
namespace {

using Id = NavCrowd::AgentId;
constexpr float kFrame = 1.0f / 30.0f;

// The 50 x 50 m plane with a 6 x 6 m box in the middle.
class NavCrowdTest : public ::testing::Test {
protected:
    // The box has to be in the geometry before the build, since the mesh is carved round it there.
    // A failed build is a fatal failure, which keeps the test body from running on an empty mesh.
    void SetUp() override {
        NavGeometry g = test::flat_plane(50.0f);
        g.obstacles.push_back(box);
        ASSERT_TRUE(mesh.build(g, NavBuildSettings{}));
    }

    // Steps until the agent is within `near` of `target` or `seconds` run out; checks
    // every frame that it stays out of the box. Returns the time taken (or -1).
    float walk(NavCrowd& crowd, Id id, Vec3 target, float near, float seconds) {
        // The time returned is the one before the step, so an agent that arrives in the first
        // frame gives 0. Callers therefore test for >= 0 and not > 0.
        for (float t = 0; t < seconds; t += kFrame) {
            crowd.update(kFrame);
            const Vec3 p = crowd.position(id);
            // The point is lifted 0.5 m to bring it well inside the box's height, which runs from
            // y = 0 to 2. The 0.2 m margin is less than the 0.5 m agent radius, so an agent
            // brushing along the side still passes.
            EXPECT_FALSE(test::inside(box, p + Vec3{0, 0.5f, 0}, 0.2f)) << "in the box at " << p.x << ", " << p.z;
            if (test::flat_distance(p, target) < near) return t;
        }
        return -1;
    }

    // Unlike walk(), this neither stops on arrival nor checks the box, so it suits settling time
    // and fixed measuring periods.
    void run(NavCrowd& crowd, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) crowd.update(kFrame);
    }

    // Half extents, so the box covers x and z from -3 to 3. walk() tests against this member and
    // not against the mesh, so the two have to describe the same obstacle.
    NavObstacle box{{0, 1, 0}, {3, 1, 3}, Quat::identity()};
    NavMesh mesh;
    NavCrowd::AgentParams params;  // defaults: 0.5 m radius, 3.5 m/s
};

TEST_F(NavCrowdTest, AgentWalksRoundTheBoxAndArrives) {
    NavCrowd crowd(mesh);
    const Id id = crowd.add_agent({-20, 0, 0.5f}, params);
    ASSERT_NE(id, Id::none);
    ASSERT_TRUE(crowd.set_destination(id, {20, 0, 0.5f}));
    crowd.update(kFrame);
    EXPECT_TRUE(crowd.has_path(id));
    // Round corners 0.5 m clear of the box the way is about 16.8 + 7 + 16.8 = 40.5 m. The one
    // frame already walked takes off at most 3.5 / 30 = 0.12 m, which still leaves more than 40.
    EXPECT_GT(crowd.remaining_distance(id), 40.0f) << "the way round is longer than the straight line";

    const Vec3 target{20, 0, 0.5f};
    ASSERT_GE(walk(crowd, id, target, 0.5f, 30.0f), 0.0f) << "never arrived; at " << crowd.position(id).x;
    run(crowd, 2.0f);  // and it stays there
    EXPECT_LT(test::flat_distance(crowd.position(id), target), 0.5f);
    EXPECT_LT(crowd.remaining_distance(id), 0.5f);
}

TEST_F(NavCrowdTest, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
    // The plane reaches 25 m from the origin, and the build pulls the mesh in from its edge by the
    // agent radius.
    const float edge = 25.0f - NavBuildSettings{}.agent_radius;
    struct Case {
        Vec3 target;
        Vec3 lands;
        float within;  // m; erosion cuts the mesh's corners off
    };
    const Case cases[] = {
        {{200, 0, 5}, {edge, 0, 5}, 0.35f},            // far out east
        {{-300, 0, -300}, {-edge, 0, -edge}, 0.8f},    // far out past a corner
        {{10, 80, -10}, {10, 0, -10}, 0.05f},          // high above the ground
        {{0.5f, 0, 1}, {0.5f, 0, 3.0f + 0.5f}, 0.35f}, // inside the box: its nearest side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target.x << ", " << c.target.y << ", " << c.target.z);
        NavCrowd crowd(mesh);
        const Id id = crowd.add_agent({-10, 0, 15}, params);
        ASSERT_TRUE(crowd.set_destination(id, c.target));
        ASSERT_TRUE(crowd.destination(id));
        // The walk below aims at this point, not at the requested target, which the agent could
        // never reach.
        const Vec3 on_mesh = *crowd.destination(id);
        EXPECT_LT(test::flat_distance(on_mesh, c.lands), c.within);
        EXPECT_NEAR(on_mesh.y, 0.0f, 0.25f);
        EXPECT_GE(walk(crowd, id, on_mesh, 0.5f, 40.0f), 0.0f) << "never got there";
    }
}

TEST_F(NavCrowdTest, StopHaltsInPlaceAndResumeGoesOn) {
    NavCrowd crowd(mesh);
    const Id id = crowd.add_agent({-20, 0, -15}, params);
    // The line z = -15 passes clear of the box, so the path is straight and the remaining distance
    // can be compared with the plain flat distance.
    const Vec3 target{20, 0, -15};
    ASSERT_TRUE(crowd.set_destination(id, target));
    run(crowd, 2.0f);
    ASSERT_GT(crowd.velocity(id).length(), 2.0f) << "was not walking";

    crowd.stop(id);
    EXPECT_TRUE(crowd.stopped(id));
    // Read straight after stop() with no update between, so even one frame of sliding to a halt
    // would break the 0.01 m limit.
    const Vec3 held = crowd.position(id);
    run(crowd, 3.0f);
    EXPECT_LT(distance(crowd.position(id), held), 0.01f);
    EXPECT_LT(crowd.velocity(id).length(), 0.01f);
    EXPECT_TRUE(crowd.has_path(id));
    ASSERT_TRUE(crowd.destination(id));
    EXPECT_LT(test::flat_distance(*crowd.destination(id), target), 0.1f);
    EXPECT_NEAR(crowd.remaining_distance(id), test::flat_distance(held, target), 0.2f);

    crowd.resume(id);
    EXPECT_FALSE(crowd.stopped(id));
    EXPECT_GE(walk(crowd, id, target, 0.5f, 20.0f), 0.0f);
}

// Stopping and having a destination are separate states: the order is accepted while the agent
// stands still, and resume() alone sets it walking.
TEST_F(NavCrowdTest, DestinationSetWhileStoppedWaitsForResume) {
    NavCrowd crowd(mesh);
    const Id id = crowd.add_agent({-20, 0, -15}, params);
    const Vec3 start = crowd.position(id);
    crowd.stop(id);
    ASSERT_TRUE(crowd.set_destination(id, {20, 0, -15}));
    run(crowd, 1.0f);
    EXPECT_LT(distance(crowd.position(id), start), 0.01f);
    crowd.resume(id);
    run(crowd, 1.0f);
    EXPECT_GT(crowd.position(id).x, -18.5f);
}

TEST_F(NavCrowdTest, SpeedSetsHowFarItWalksASecond) {
    for (float speed : {1.0f, 2.5f, 5.0f}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        NavCrowd crowd(mesh);
        NavCrowd::AgentParams quick = params;
        quick.max_acceleration = 50.0f;  // up to speed at once, so distance is speed x time
        const Id id = crowd.add_agent({-22, 0, -15}, quick);
        crowd.set_speed(id, speed);
        EXPECT_EQ(crowd.speed(id), speed);
        ASSERT_TRUE(crowd.set_destination(id, {22, 0, -15}));
        // Half a second gets the agent up to speed before the measured second. At 5 m/s it covers
        // about 7.5 m of the 44 m in all, so it is never near enough to its goal to slow down.
        run(crowd, 0.5f);
        const Vec3 before = crowd.position(id);
        run(crowd, 1.0f);
        EXPECT_NEAR(distance(crowd.position(id), before), speed, speed * 0.15f);
    }
}

// Each agent's goal is the other's start, so they meet head on. Distance is sampled every frame
// because an overlap midway would not show at the end. The limit is 0.9 x (0.5 + 0.4) = 0.81 m,
// which allows a slight squeeze.
TEST_F(NavCrowdTest, AgentsSentThroughEachOtherKeepApart) {
    NavCrowd crowd(mesh);
    NavCrowd::AgentParams other = params;
    other.radius = 0.4f;
    const Vec3 a_start{-8, 0, -15}, b_start{8, 0, -15};
    const Id a = crowd.add_agent(a_start, params);
    const Id b = crowd.add_agent(b_start, other);
    ASSERT_TRUE(crowd.set_destination(a, b_start));
    ASSERT_TRUE(crowd.set_destination(b, a_start));

    float closest = 1e9f;
    for (float t = 0; t < 15.0f; t += kFrame) {
        crowd.update(kFrame);
        closest = std::min(closest, distance(crowd.position(a), crowd.position(b)));
    }
    EXPECT_GT(closest, (params.radius + other.radius) * 0.9f);
    EXPECT_LT(test::flat_distance(crowd.position(a), b_start), 0.6f);
    EXPECT_LT(test::flat_distance(crowd.position(b), a_start), 0.6f);
}

TEST_F(NavCrowdTest, WarpMovesAtOnceOntoTheMeshAndKeepsTheDestination) {
    NavCrowd crowd(mesh);
    const Id id = crowd.add_agent({-20, 0, -15}, params);
    const Vec3 target{20, 0, -15};
    ASSERT_TRUE(crowd.set_destination(id, target));
    run(crowd, 1.0f);

    ASSERT_TRUE(crowd.warp(id, {10, 30, 15}));  // high above the ground
    EXPECT_LT(test::flat_distance(crowd.position(id), {10, 0, 15}), 0.05f);
    EXPECT_NEAR(crowd.position(id).y, 0.0f, 0.25f);
    // No second set_destination() is made, so arriving proves that the old destination outlived
    // the warp and that the path was found afresh from the new place.
    EXPECT_GE(walk(crowd, id, target, 0.5f, 20.0f), 0.0f);
}

TEST_F(NavCrowdTest, AgentsStartOnTheMesh) {
    NavCrowd crowd(mesh);
    const Id off = crowd.add_agent({60, 5, 0}, params);
    ASSERT_NE(off, Id::none);
    EXPECT_NEAR(crowd.position(off).x, 25.0f - NavBuildSettings{}.agent_radius, 0.35f);
    EXPECT_NEAR(crowd.position(off).y, 0.0f, 0.25f);
}

TEST_F(NavCrowdTest, UnknownAndRemovedAgentsAreRefusedWithALogLine) {
    NavCrowd crowd(mesh, 2);
    const Id a = crowd.add_agent({-20, 0, -15}, params);
    const Id b = crowd.add_agent({-20, 0, 15}, params);
    LogCapture log;
    EXPECT_EQ(crowd.add_agent({0, 0, 20}, params), Id::none) << "crowd of two is full";
    EXPECT_TRUE(log.contains("full"));

    crowd.remove_agent(a);
    EXPECT_FALSE(crowd.contains(a));
    EXPECT_EQ(crowd.agent_count(), 1);
    const Id c = crowd.add_agent({20, 0, -15}, params);  // reuses a's slot
    ASSERT_NE(c, Id::none);
    EXPECT_NE(c, a);

    // Clearing drops the line about the full crowd. The five calls that follow each use a removed
    // or null id and each add one line, which makes the count of 5 exact.
    log.clear();
    EXPECT_FALSE(crowd.set_destination(a, {0, 0, 0}));
    crowd.stop(a);
    crowd.set_speed(a, 1);
    EXPECT_EQ(crowd.position(a), Vec3{});
    EXPECT_FALSE(crowd.warp(Id::none, {0, 0, 0}));
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_FALSE(crowd.stopped(c)) << "a stale id reached the new agent";

    NavCrowd::AgentParams huge = params;
    huge.radius = 5.0f;
    EXPECT_EQ(crowd.add_agent({0, 0, 20}, huge), Id::none);
    // A negative speed is refused and the agent keeps the one it was added with.
    crowd.set_speed(b, -3.0f);
    EXPECT_EQ(crowd.speed(b), params.max_speed);
    crowd.update(-1.0f);
    EXPECT_TRUE(log.contains("bad time step"));
}

TEST(NavCrowd, WaitsForItsMeshToBeBuilt) {
    NavMesh mesh;
    NavCrowd crowd(mesh);
    LogCapture log;
    EXPECT_EQ(crowd.add_agent({0, 0, 0}, {}), NavCrowd::AgentId::none);
    EXPECT_TRUE(log.contains("not built"));
    // With no mesh yet, stepping must simply do nothing. The same crowd then accepts an agent once
    // its mesh is built, so it need not be made again.
    crowd.update(kFrame);

    ASSERT_TRUE(mesh.build(test::flat_plane(20.0f), NavBuildSettings{}));
    EXPECT_NE(crowd.add_agent({0, 0, 0}, {}), NavCrowd::AgentId::none);
}

TEST_F(NavCrowdTest, AgentsMoveOntoARebuiltMeshAndGoRoundWhatIsNewInIt) {
    NavMesh open;
    ASSERT_TRUE(open.build(test::flat_plane(50.0f), NavBuildSettings{}));
    NavCrowd crowd(open);
    const Id id = crowd.add_agent({-20, 0, 10}, params);
    const Vec3 target{20, 0, 10};
    ASSERT_TRUE(crowd.set_destination(id, target));
    run(crowd, 1.0f);

    // A wall across the way, with a gap at the south end.
    NavGeometry g = test::flat_plane(50.0f);
    // The wall covers z from -15 to 25, shutting the way up to the plane's north edge. The agent
    // at z = 10 has to turn back south past z = -15, though its destination was set before the
    // rebuild.
    const NavObstacle wall{{0, 1, 5}, {1, 1, 20}, Quat::identity()};
    g.obstacles.push_back(wall);
    ASSERT_TRUE(open.build(g, NavBuildSettings{}));
    box = wall;  // walk() now checks the wall
    EXPECT_GE(walk(crowd, id, target, 0.5f, 40.0f), 0.0f);
}

TEST_F(NavCrowdTest, CrowdOutlivesItsMesh) {
    auto own = std::make_unique<NavMesh>();
    ASSERT_TRUE(own->build(test::flat_plane(50.0f), NavBuildSettings{}));
    NavCrowd crowd(*own);
    const Id id = crowd.add_agent({-20, 0, 0}, params);
    ASSERT_TRUE(crowd.set_destination(id, {-10, 0, 0}));
    // The mesh goes while the agent is still walking, so the crowd has to hold on to whatever
    // navigation data it uses.
    own.reset();
    run(crowd, 5.0f);
    EXPECT_LT(test::flat_distance(crowd.position(id), {-10, 0, 0}), 0.5f);
}

TEST_F(NavCrowdTest, SteadyFramesAllocateNothing) {
    NavCrowd crowd(mesh);
    for (int i = 0; i < 20; ++i) {
        // Five columns 2 m apart and four rows 10 m apart, each agent bound for the point opposite
        // through the origin. Agent 7 starts at (-16, -10) and heads for (16, 10), so the groups
        // cross and avoidance is at work while allocations are counted.
        const Id id = crowd.add_agent({-20.0f + (i % 5) * 2.0f, 0, -20.0f + (i / 5) * 10.0f}, params);
        ASSERT_TRUE(crowd.set_destination(id, {20.0f - (i % 5) * 2.0f, 0, 20.0f - (i / 5) * 10.0f}));
    }
    // Allocations made while the crowd gets going fall in this half second, before the counter is
    // read.
    run(crowd, 0.5f);
    const long before = test::allocations();
    run(crowd, 2.0f);
    EXPECT_EQ(test::allocations() - before, 0);
}

}  // namespace
}  // namespace fh
