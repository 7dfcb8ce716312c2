// Forces and impulses change velocity by the amounts their modes promise.

#include "engine/core/Log.h"
#include "tests/physics/physics_fixture.h"

namespace fh::test {
namespace {

using ForceTest = PhysicsTest;

// One push and the velocity change it should cause. An impulse gives amount / mass at once. A
// force gives amount / mass * step when the next step runs.
struct Push {
    const char* name;
    ForceMode mode;
    Vec3 amount;
    float mass;
    Vec3 change_at_once;      // before any step
    Vec3 change_after_step;   // after one step
};

// For a mass of 2, an impulse of 10 gives 10 / 2 = 5 m/s at once, while a force of 10 gives 10 / 2
// * 0.02 = 0.1 m/s after one step. The heavy cases show that the mass divides both.
TEST_F(ForceTest, ImpulseChangesVelocityAtOnceForceOverOneStep) {
    world.set_gravity({});
    const Push cases[] = {
        {"impulse", ForceMode::impulse, {10, 0, -4}, 2, {5, 0, -2}, {5, 0, -2}},
        {"heavy impulse", ForceMode::impulse, {0, 30, 0}, 60, {0, 0.5f, 0}, {0, 0.5f, 0}},
        {"force", ForceMode::force, {10, 0, -4}, 2, {}, {0.1f, 0, -0.04f}},
        {"heavy force", ForceMode::force, {0, 600, 0}, 60, {}, {0, 0.2f, 0}},
    };
    float x = 0;
    for (const Push& c : cases) {
        SCOPED_TRACE(c.name);
        BodyId ball = add_ball({x += 5, 0, 0}, 1, 0.5f, c.mass);
        // Starting from a velocity other than zero shows that a push adds to the motion and
        // doesn't replace it.
        world.set_velocity(ball, {1, 1, 1});
        Vec3 start = world.velocity(ball);
        world.add_force(ball, c.amount, c.mode);
        expect_near(world.velocity(ball) - start, c.change_at_once, 1e-5f);
        world.step(step_s);
        expect_near(world.velocity(ball) - start, c.change_after_step, 1e-5f);
        world.step(step_s);  // a force lasts one step only
        expect_near(world.velocity(ball) - start, c.change_after_step, 1e-5f);
        world.remove_body(ball);
    }
}

// A force is used up by one step, so it has to be given again before each of the 50 steps. Each
// adds 8 / 4 * 0.02 = 0.04 m/s.
TEST_F(ForceTest, ForceEveryStepAddsUpLikeGravity) {
    world.set_gravity({});
    BodyId ball = add_ball({0, 0, 0}, 1, 0.5f, 4);
    for (int i = 0; i < 50; ++i) {
        world.add_force(ball, {0, 0, 8}, ForceMode::force);
        world.step(step_s);
    }
    expect_near(world.velocity(ball), {0, 0, 2}, 1e-4f);  // 8 N / 4 kg for 1 s
}

// A static, a kinematic and a disabled body all refuse a push, with one log line per call. The
// mover has a mass, so being kinematic is what rules it out. Gravity is on, so the disabled ball
// would drop about 0.2 m if it were simulated.
TEST_F(ForceTest, PushingWhatCannotMoveIsRefused) {
    BodyId floor = add_floor();
    BodyDesc d;
    d.shape = Shape::sphere(0.5f);
    d.kinematic = true;
    d.mass = 3;
    d.position = {0, 5, 0};
    BodyId mover = world.add_body(d);
    BodyId sleeper = add_ball({0, 8, 0});
    world.set_enabled(sleeper, false);

    LogCapture log;
    world.add_force(floor, {0, 100, 0}, ForceMode::impulse);
    world.add_force(mover, {0, 100, 0}, ForceMode::impulse);
    world.add_force(sleeper, {0, 100, 0}, ForceMode::impulse);
    world.set_velocity(floor, {0, 1, 0});
    EXPECT_EQ(log.lines().size(), 4u);
    run(0.2f);
    EXPECT_EQ(world.velocity(floor), Vec3{});
    EXPECT_EQ(world.velocity(mover), Vec3{});
    expect_near(world.transform(sleeper).position, {0, 8, 0}, 1e-6f);  // disabled: not simulated
}

}  // namespace
}  // namespace fh::test
