// Bodies: resting, shapes' centre offsets, bad descriptions, stale handles, motion kinds.

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "tests/physics/physics_fixture.h"

namespace fh::test {
namespace {

using BodyTest = PhysicsTest;

// The ball's radius is 0.5 and the slab's top is y = 0, so its centre should settle at y = 0.5,
// straight below where it was let go.
TEST_F(BodyTest, SphereDroppedOnBoxFloorComesToRestOnIt) {
    add_floor();
    BodyId ball = add_ball({1, 3, -2});
    run_until_asleep(ball);
    BodyPose pose = world.transform(ball);
    expect_near(pose.position, {1, 0.5f, -2}, 0.02f);
    EXPECT_LT(world.velocity(ball).length(), 0.05f);
}

// A pose speaks of the body's origin, so an offset shape rests with its origin elsewhere. Here the
// sphere's centre settles at y = 0.5, one metre above the origin, which leaves the origin at y =
// -0.5, below the floor's top.
TEST_F(BodyTest, BodyPoseIsItsOriginNotTheShapeCentre) {
    add_floor();
    BodyDesc d;
    d.shape = Shape::sphere(0.5f, {0, 1, 0});  // ball hangs a metre above the origin
    d.position = {0, 4, 0};
    d.mass = 1;
    BodyId ball = world.add_body(d);
    expect_near(world.transform(ball).position, {0, 4, 0}, 1e-5f);
    run_until_asleep(ball);
    expect_near(world.transform(ball).position, {0, -0.5f, 0}, 0.02f);
}

TEST_F(BodyTest, GravityCanBeChanged) {
    EXPECT_EQ(world.gravity(), (Vec3{0, -9.81f, 0}));
    BodyId ball = add_ball({0, 10, 0});
    world.set_gravity({0, 0, 5});
    run(1);
    // 5 m/s² over 50 steps of 0.02 s gives 5 m/s along z. The y component must stay near 0, which
    // shows that the default pull was replaced and not added to.
    expect_near(world.velocity(ball), {0, 0, 5}, 0.01f);
}

struct BadDesc {
    const char* name;
    BodyDesc desc;
    // A fragment looked for in the log, so the refusal has to name the right fault and not just
    // happen.
    const char* complaint;
};

BodyDesc with_shape(Shape s) {
    BodyDesc d;
    d.shape = std::move(s);
    return d;
}

// A description that is valid as it stands, so that a case built on it is refused for the one
// field it spoils.
BodyDesc ball_desc() { return with_shape(Shape::sphere(0.5f)); }

TEST_F(BodyTest, BadDescriptionsAreRefusedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<BadDesc> cases;
    cases.push_back({"zero radius", with_shape(Shape::sphere(0)), "radius"});
    cases.push_back({"flat box", with_shape(Shape::box({1, 0, 1})), "half extents"});
    // A capsule's height counts its round ends, so with radius 0.5 it must be at least 1, and 0.8
    // is too short.
    cases.push_back({"short capsule", with_shape(Shape::capsule(0.5f, 0.8f)), "twice its radius"});
    // 3 x 3 samples need 9 heights and 8 are given. The next case has the right number of heights,
    // 3 for 3 x 1, so that its single row is the fault found.
    cases.push_back({"height count", with_shape(Shape::height_field({3, 3, 1, std::vector<float>(8), {}})),
                     "needs 9"});
    cases.push_back({"one row", with_shape(Shape::height_field({3, 1, 1, std::vector<float>(3), {}})),
                     "2 rows"});
    // Three vertices allow the indices 0 to 2, so 3 is one past the end. In the case after it both
    // indices are in range, but two of them make no whole triangle.
    cases.push_back({"mesh index", with_shape(Shape::triangle_mesh({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}})),
                     "index 3"});
    cases.push_back({"mesh count", with_shape(Shape::triangle_mesh({{{0, 0, 0}, {1, 0, 0}}, {0, 1}})),
                     "three indices"});
    // Starting again from a fresh description for each case keeps one case's fault out of the
    // next. 32 and -1 lie just outside the valid layers 0 to 31.
    BodyDesc d = ball_desc();
    d.layer = 32;
    cases.push_back({"layer 32", d, "layer 32"});
    d = ball_desc();
    d.layer = -1;
    cases.push_back({"layer -1", d, "layer -1"});
    d = ball_desc();
    d.mass = -1;
    cases.push_back({"negative mass", d, "mass"});
    d = ball_desc();
    d.position.y = nan;
    cases.push_back({"nan position", d, "not finite"});

    for (const BadDesc& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        BodyId id = world.add_body(c.desc);
        EXPECT_FALSE(id.valid());
        // All cases share one world, so a refused body that still took up a place would show here.
        EXPECT_EQ(world.body_count(), 0u);
        EXPECT_TRUE(log.contains(c.complaint)) << (log.lines().empty() ? "" : log.lines().front());
    }
}

TEST_F(BodyTest, RemovedBodyHandleStaysDeadWhenItsSlotIsReused) {
    BodyId first = add_ball({0, 0, 0}, 10);
    world.remove_body(first);
    BodyId second = add_ball({5, 0, 0}, 20);
    // The new body takes over the freed slot, so the index alone can't tell the two handles apart.
    // The rest of the handle has to, or the calls below on the old one would reach the new body.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.contains(first));
    EXPECT_EQ(world.body_count(), 1u);

    LogCapture log;
    world.set_transform(first, {9, 9, 9}, {});
    world.add_force(first, {1, 0, 0}, ForceMode::impulse);
    world.remove_body(first);
    world.remove_body(BodyId{});
    world.set_layer(BodyId{12345, 0}, 1);
    // One line for each of the five calls: three on the stale handle, one on a default handle and
    // one on an index that was never given out.
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(world.user_value(second), 20u);
    expect_near(world.transform(second).position, {5, 0, 0}, 1e-6f);
    EXPECT_EQ(world.velocity(second), Vec3{});
}

// A height field is accepted with a mass, but the mass is dropped with a log line. Later attempts
// to give it mass or make it kinematic are refused, with one line each.
TEST_F(BodyTest, TerrainIsAlwaysStatic) {
    LogCapture log;
    BodyDesc d = with_shape(Shape::height_field({2, 2, 1, {0, 0, 0, 0}, {}}));
    d.mass = 5;
    BodyId field = world.add_body(d);
    ASSERT_TRUE(field.valid());
    EXPECT_TRUE(log.contains("static"));
    EXPECT_EQ(world.mass(field), 0.0f);
    run(0.5f);
    expect_near(world.transform(field).position, {}, 1e-6f);
    log.clear();
    world.set_mass(field, 1);
    world.set_kinematic(field, true);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FALSE(world.kinematic(field));
}

TEST_F(BodyTest, KinematicBodyHoldsItsPlaceAndDynamicAgainFalls) {
    BodyId ball = add_ball({0, 10, 0});
    run(0.5f);
    world.set_kinematic(ball, true);
    float held_y = world.transform(ball).position.y;
    run(1);
    EXPECT_FLOAT_EQ(world.transform(ball).position.y, held_y);
    EXPECT_EQ(world.velocity(ball), Vec3{});

    world.set_kinematic(ball, false);
    run(0.5f);
    // From rest, half a second of falling covers about 9.81 * 0.5² / 2 = 1.2 m, so a drop of 1 m
    // shows that gravity acts on it again.
    EXPECT_LT(world.transform(ball).position.y, held_y - 1);

    world.set_mass(ball, 0);  // static now
    float static_y = world.transform(ball).position.y;
    run(0.5f);
    EXPECT_FLOAT_EQ(world.transform(ball).position.y, static_y);
}

TEST_F(BodyTest, MovingKinematicBodyPushesADynamicOne) {
    world.set_gravity({});
    BodyDesc d;
    d.shape = Shape::box({0.5f, 0.5f, 0.5f});
    d.position = {-2, 0, 0};
    d.kinematic = true;
    BodyId pusher = world.add_body(d);
    BodyId ball = add_ball({0, 0, 0});
    for (int i = 1; i <= 50; ++i) {
        world.set_transform(pusher, {-2 + 0.04f * i, 0, 0}, {});  // 2 m/s
        step_once();
    }
    expect_near(world.transform(pusher).position, {0, 0, 0}, 1e-5f);
    // The box ends centred on x = 0 with its front face at 0.5, so a ball of radius 0.5 must have
    // its centre near 1 or beyond. The limit of 0.9 leaves room for slight overlap.
    EXPECT_GT(world.transform(ball).position.x, 0.9f);  // pushed clear of the box
    EXPECT_GT(world.velocity(ball).x, 1.5f);
    // The speed comes from the moves themselves: 0.04 m in each step of 0.02 s.
    expect_near(world.velocity(pusher), {2, 0, 0}, 0.01f);
}

// No step is run between the move and the reading, so the new pose must not wait for one.
TEST_F(BodyTest, TeleportMovesADynamicBodyAtOnce) {
    BodyId ball = add_ball({0, 0, 0});
    Quat turned = Quat::euler({0, 90, 0});
    world.set_transform(ball, {3, 4, 5}, turned);
    BodyPose pose = world.transform(ball);
    expect_near(pose.position, {3, 4, 5}, 1e-5f);
    EXPECT_LT(angle_between(pose.rotation, turned), 0.1f);  // degrees
}

}  // namespace
}  // namespace fh::test
