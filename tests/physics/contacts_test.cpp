// Contact events: trigger and collision enter/exit once per entry, through sleep,
// removal, disabling, the layer matrix and the filter of pairs nobody hears.

#include <cmath>
#include <ostream>
#include <string>

#include "tests/physics/physics_fixture.h"

namespace fh::test {
namespace {

using ContactTest = PhysicsTest;
using K = ContactKind;

// The values differ so that the pair form of count() can tell who met whom, whichever of the two
// is body_a.
constexpr std::uint64_t floor_user = 1, ball_user = 2, zone_user = 3, mover_user = 4;

// Falling asleep must not look like leaving: the whole list is still the one enter event after
// three more seconds of sleep.
TEST_F(ContactTest, RestingBallEntersOnceAndNeverLeavesEvenAsleep) {
    BodyId floor = add_floor(floor_user);
    BodyId ball = add_ball({0, 2.5f, 0}, ball_user);
    run_until_asleep(ball);
    run(3);  // asleep all along
    ASSERT_EQ(seen.size(), 1u);
    const ContactEvent& e = seen[0];
    EXPECT_EQ(e.kind, K::collision_enter);
    EXPECT_EQ(e.body_a, floor);
    EXPECT_EQ(e.body_b, ball);
    EXPECT_EQ(e.user_a, floor_user);
    EXPECT_EQ(e.user_b, ball_user);
    expect_near(e.point, {0, 0, 0}, 0.05f);
    expect_near(e.normal, {0, -1, 0}, 1e-3f);  // from the ball towards the floor
    // Floor minus ball: the ball came down at about sqrt(2 g h) from 2 m.
    EXPECT_NEAR(e.relative_velocity.y, std::sqrt(2 * 9.81f * 2), 0.3f);
    EXPECT_NEAR(e.relative_velocity.x, 0, 1e-3f);
}

TEST_F(ContactTest, LeavingAndComingBackIsASecondEntry) {
    add_floor(floor_user);
    BodyId ball = add_ball({0, 0.5f, 0}, ball_user);
    run(0.5f);
    ASSERT_EQ(count(K::collision_enter), 1);
    // At 4 m/s upwards the ball is in the air for about 2 * 4 / 9.81 = 0.8 s, so it is still
    // rising after the 0.2 s below and has landed again well within the 2 s that follow.
    world.set_velocity(ball, {0, 4, 0});
    run(0.2f);
    EXPECT_EQ(count(K::collision_exit), 1);
    EXPECT_EQ(seen.back().kind, K::collision_exit);
    run(2);
    EXPECT_EQ(count(K::collision_enter), 2);
    EXPECT_EQ(count(K::collision_exit), 1);
}

// The zone reaches from x = -1 to 1 and the mover's radius is 0.25, so they overlap while the
// mover's centre is within 1.25 of the middle. Steps of 8 / 80 = 0.1 m keep it inside for many
// steps, yet only the first and the last crossing may be reported. The second pass runs the other
// way and must count as a new entry.
TEST_F(ContactTest, KinematicBodyThroughATriggerEntersOnceAndExitsOnce) {
    add_box({0, 0, 0}, {1, 1, 1}, zone_user, true);
    BodyDesc d;
    d.shape = Shape::sphere(0.25f);
    d.kinematic = true;
    d.user_value = mover_user;
    d.position = {-4, 0, 0};
    BodyId mover = world.add_body(d);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        float from = pass == 1 ? -4.0f : 4.0f;
        float to = -from;
        for (int i = 1; i <= 80; ++i) {
            world.set_transform(mover, {from + (to - from) * i / 80.0f, 0, 0}, {});
            step_once();
        }
        EXPECT_EQ(count(K::trigger_enter, zone_user, mover_user), pass);
        EXPECT_EQ(count(K::trigger_exit, zone_user, mover_user), pass);
        EXPECT_EQ(seen.back().kind, K::trigger_exit);
    }
    EXPECT_EQ(seen.size(), 4u);  // nothing else, no collisions
}

// In 1.5 s the ball drops about 11 m, far past the zone at y = 1.9 to 2.1, so the trigger reports
// it without holding it up.
TEST_F(ContactTest, DynamicBodyFallsThroughATrigger) {
    add_box({0, 2, 0}, {3, 0.1f, 3}, zone_user, true);
    BodyId ball = add_ball({0, 4, 0}, ball_user);
    run(1.5f);
    EXPECT_LT(world.transform(ball).position.y, 0);
    EXPECT_EQ(count(K::trigger_enter, zone_user, ball_user), 1);
    EXPECT_EQ(count(K::trigger_exit, zone_user, ball_user), 1);
    EXPECT_EQ(seen.size(), 2u);
}

// The sleeping ball never moves here; the zone is what comes and goes. Both changes must be
// noticed at the very next step, although a sleeper has no motion of its own to bring them to
// light.
TEST_F(ContactTest, ZonePlacedAroundASleeperAndMovedAwayIsEnteredAndLeft) {
    add_floor(floor_user);
    BodyId ball = add_ball({0, 0.5f, 0}, ball_user);
    run_until_asleep(ball);
    // Drops the enter event of the ball and the floor, so that the count of 2 at the end covers
    // the zone alone. The zone's underside also touches the floor, but a static pair is silent.
    seen.clear();
    BodyId zone = add_box({0, 1, 0}, {2, 1, 2}, zone_user, true);
    step_once();
    EXPECT_EQ(count(K::trigger_enter, zone_user, ball_user), 1);
    run(1);
    world.set_transform(zone, {20, 1, 0}, {});
    step_once();
    EXPECT_EQ(count(K::trigger_exit, zone_user, ball_user), 1);
    EXPECT_EQ(seen.size(), 2u);
}

// The wall is 0.1 m thick and the pellet covers 6 m a step. Looked at only where its steps end, at
// z = 6 and then z = 12, it would pass the wall unseen, so the path between them has to be tested
// too.
TEST_F(ContactTest, FastSmallBodyStopsAtAThinWall) {
    world.set_gravity({});
    add_box({0, 0, 10}, {2, 2, 0.05f}, 7);
    BodyId pellet = add_ball({0, 0, 0}, ball_user, 0.05f, 0.01f);
    world.set_velocity(pellet, {0, 0, 300});  // 6 m a step
    run(0.2f);
    EXPECT_LT(world.transform(pellet).position.z, 10);
    EXPECT_EQ(count(K::collision_enter, 7, ball_user), 1);
}

// These shapes overlap from the start, but neither side of a pair can move. That keeps even a
// trigger silent, where a kinematic body in its place would be reported.
TEST_F(ContactTest, StaticPairsReportNothing) {
    add_floor(floor_user);
    add_box({0, 0, 0}, {1, 1, 1}, zone_user, true);  // static trigger sunk into the floor
    add_box({3, 0, 0}, {1, 1, 1}, 5);                // static box sunk into the floor
    run(0.5f);
    EXPECT_TRUE(seen.empty());
}

// A kinematic box sunk into a static floor, with the contact filter of each case.
struct Unheard {
    const char* name;
    // Two bodies with the same group are parts of one thing and don't meet. 0 means no group, so
    // two zeros do not match each other.
    std::uint64_t box_group, floor_group;
    // For solid pairs it is enough that one side is listened to. A trigger pair is reported even
    // when neither is.
    bool box_listened, floor_listened, box_trigger;
    // Whether the pair is reported under the filters of the case, before the test changes them.
    bool reported;
};

// Found by GoogleTest when it prints the parameter, so that a failure shows the case's name
// instead of the raw bytes of the struct.
void PrintTo(const Unheard& u, std::ostream* os) { *os << u.name; }

class UnheardTest : public PhysicsTest, public ::testing::WithParamInterface<Unheard> {};

// The box stays sunk in the floor throughout, so whatever changes in the reports comes from the
// filter. A silent pair must give its enter event once the filter lets it through, and a pair
// already reported must give neither a second enter nor an exit when its filter changes.
TEST_P(UnheardTest, PairsThatCannotMatterAreNeverReportedUntilTheyCan) {
    const Unheard& u = GetParam();
    BodyId floor = add_floor(floor_user);
    world.set_contact_filter(floor, u.floor_group, u.floor_listened);
    BodyDesc d;
    d.shape = Shape::box({1, 1, 1});
    d.kinematic = true;
    d.trigger = u.box_trigger;
    d.user_value = mover_user;
    d.group = u.box_group;
    d.listened = u.box_listened;
    BodyId box = world.add_body(d);
    run(0.2f);
    EXPECT_EQ(count(u.box_trigger ? K::trigger_enter : K::collision_enter), u.reported ? 1 : 0);
    // Heard from now on, in a group of its own: the pair is taken up at the next step.
    world.set_contact_filter(box, 0, true);
    run(0.1f);
    EXPECT_EQ(count(u.box_trigger ? K::trigger_enter : K::collision_enter), 1);
    EXPECT_EQ(count(u.box_trigger ? K::trigger_exit : K::collision_exit), 0);
}

// The columns after the name are box group, floor group, box listened, floor listened, box is a
// trigger, and reported. The two group cases have both sides listened to, so the group alone
// decides between them.
const Unheard unheard[] = {
    {"NeitherListened", 0, 0, false, false, false, false},
    {"BoxListened", 0, 0, true, false, false, true},
    {"FloorListened", 0, 0, false, true, false, true},
    {"TriggerUnlistened", 0, 0, false, false, true, true},
    {"OneGroup", 9, 9, true, true, false, false},
    {"TwoGroups", 9, 8, true, true, false, true},
};
// The names become part of the test names, so they must be unique and hold just letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Filter, UnheardTest, ::testing::ValuesIn(unheard),
                         [](const auto& info) { return std::string(info.param.name); });

// A shared group takes away the contact itself and not just its event: the ball falls through the
// floor although both are solid and listened to.
TEST_F(ContactTest, TheOneGroupRuleHoldsForMovingBodiesToo) {
    BodyId floor = add_floor(floor_user);
    world.set_contact_filter(floor, 4, true);
    BodyDesc d;
    d.shape = Shape::sphere(0.5f);
    d.mass = 1;
    d.position = {0, 2, 0};
    d.user_value = ball_user;
    d.group = 4;
    BodyId ball = world.add_body(d);
    run(1.5f);
    EXPECT_TRUE(seen.empty());
    EXPECT_LT(world.transform(ball).position.y, 0) << "it falls through what it is part of";
}

enum class Ending { remove, disable };

struct GoingAway {
    const char* name;
    Ending how;
    bool floor_goes;  // else the ball
};

void PrintTo(const GoingAway& g, std::ostream* os) { *os << g.name; }

class GoingAwayTest : public PhysicsTest, public ::testing::WithParamInterface<GoingAway> {};

// The exit is looked for by user values, which the event must still carry after one of the bodies
// is gone. It has to come at the next step although the ball is asleep, and it must come once,
// whichever side goes and however it goes.
TEST_P(GoingAwayTest, BodyInContactGoingAwayGivesOneExit) {
    const GoingAway& c = GetParam();
    BodyId floor = add_floor(floor_user);
    BodyId ball = add_ball({0, 0.5f, 0}, ball_user);
    run_until_asleep(ball);  // a sleeper must not hide the exit
    ASSERT_EQ(count(K::collision_enter), 1);

    BodyId going = c.floor_goes ? floor : ball;
    if (c.how == Ending::remove)
        world.remove_body(going);
    else
        world.set_enabled(going, false);
    step_once();
    EXPECT_EQ(count(K::collision_exit, floor_user, ball_user), 1);
    EXPECT_EQ(seen.back().kind, K::collision_exit);

    run(1);
    // One enter and one exit: a second of further steps must not repeat the exit.
    EXPECT_EQ(seen.size(), 2u);
    if (c.floor_goes) {
        EXPECT_LT(world.transform(ball).position.y, -2);  // woke and fell
    }
    if (c.how == Ending::disable) {
        world.set_enabled(going, true);
        // Only the ball can be checked this way. It was disabled where it lay, so it touches the
        // floor again at once, but when the floor was the one to go the ball has by now fallen
        // metres below it.
        if (!c.floor_goes) {
            run(0.1f);  // back where it lay: a new entry
            EXPECT_EQ(count(K::collision_enter), 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Contacts, GoingAwayTest,
                         ::testing::Values(GoingAway{"FloorRemoved", Ending::remove, true},
                                           GoingAway{"FloorDisabled", Ending::disable, true},
                                           GoingAway{"BallRemoved", Ending::remove, false},
                                           GoingAway{"BallDisabled", Ending::disable, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, SwitchedOffLayerPairFallsThroughSilentlyUntilSwitchedOn) {
    add_floor(floor_user, 0);
    BodyDesc d;
    d.shape = Shape::sphere(0.5f);
    d.mass = 1;
    d.layer = 8;
    d.position = {0, 2, 0};
    d.user_value = ball_user;
    BodyId ball = world.add_body(d);

    // The pair is set as (8, 0) and read as (0, 8), since the order of the layers must not matter.
    // Layer 8 against itself has to stay as it was.
    world.set_layers_collide(8, 0, false);
    EXPECT_FALSE(world.layers_collide(0, 8));
    EXPECT_TRUE(world.layers_collide(8, 8));
    run(1.5f);
    EXPECT_LT(world.transform(ball).position.y, -2);
    EXPECT_TRUE(seen.empty());

    world.set_layers_collide(0, 8, true);
    world.set_transform(ball, {0, 2, 0}, {});
    // The first fall reached about 9.81 * 1.5 = 15 m/s. Setting the velocity to zero makes the
    // second drop a plain fall from y = 2.
    world.set_velocity(ball, {});
    run(2);
    EXPECT_NEAR(world.transform(ball).position.y, 0.5f, 0.02f);
    EXPECT_EQ(count(K::collision_enter, floor_user, ball_user), 1);
    EXPECT_EQ(seen.size(), 1u);
}

// The floor stays in place and only the rule changes. The sleeper must still be woken, or it would
// hang in the air over a floor it no longer meets.
TEST_F(ContactTest, SwitchingAPairOffUnderASleeperEndsTheContact) {
    add_floor(floor_user, 0);
    BodyId ball = add_ball({0, 0.5f, 0}, ball_user);
    world.set_layer(ball, 5);
    run_until_asleep(ball);
    world.set_layers_collide(0, 5, false);
    step_once();
    EXPECT_EQ(count(K::collision_exit, floor_user, ball_user), 1);
    run(1);
    EXPECT_LT(world.transform(ball).position.y, -2);
    EXPECT_EQ(seen.size(), 2u);
}

// Here the matrix is set first and the body changes sides: on layer 0 the ball rests on the floor,
// and the move to layer 6 has to end a contact that already exists.
TEST_F(ContactTest, MovingABodyOntoAnotherLayerObeysTheMatrix) {
    add_floor(floor_user, 0);
    world.set_layers_collide(0, 6, false);
    BodyId ball = add_ball({0, 0.5f, 0}, ball_user);
    run(0.5f);
    ASSERT_EQ(count(K::collision_enter), 1);
    world.set_layer(ball, 6);
    run(1);
    EXPECT_EQ(count(K::collision_exit), 1);
    EXPECT_LT(world.transform(ball).position.y, -2);
}

// The two bodies never part, yet the solid contact has to end and a trigger contact begin within
// the same step, so a listener never keeps an enter without its exit.
TEST_F(ContactTest, TurningASolidIntoATriggerSwapsTheKindOfContact) {
    BodyId floor = add_floor(floor_user);
    BodyId ball = add_ball({0, 0.5f, 0}, ball_user);
    run(0.5f);
    ASSERT_EQ(count(K::collision_enter), 1);
    world.set_trigger(floor, true);
    step_once();
    EXPECT_EQ(count(K::collision_exit), 1);
    EXPECT_EQ(count(K::trigger_enter), 1);
    run(1);
    EXPECT_LT(world.transform(ball).position.y, -1);  // nothing holds it up now
}

}  // namespace
}  // namespace fh::test
