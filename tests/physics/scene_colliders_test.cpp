// Colliders and rigid bodies on scene objects: rays, contacts delivered to scripts,
// bodies and objects moving together.

#include <cmath>

#include "engine/core/Log.h"
#include "tests/physics/ScenePhysicsFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

// Runs small scenes through the physics system and checks what comes back through rays, transforms
// and the contact events logged on each object. The usual path is to build objects, change a
// component or transform, let time pass, then query. Some tests share the fixture's world, while
// those that loop over cases build a World and PhysicsSystem per case so that nothing carries
// over. Steps matter, because several changes, such as the trigger flag or a moved transform, are
// looked for only after one.
void expect_near(Vec3 got, Vec3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Casts from the origin along +z for 50 units, so a test object must lie across that axis to be
// found. A miss becomes "none", which lets every outcome be compared as a name.
std::string first_hit(const PhysicsSystem& p, std::uint32_t mask = all_layers, bool triggers = false) {
    auto hit = p.raycast({0, 0, 0}, {0, 0, 1}, 50, mask, triggers);
    return hit ? hit->object->name() : "none";
}

}  // namespace

// A near wall on layer 8 in front of a far wall on layer 0, both across the ray.
TEST_F(ScenePhysicsTest, RaysSkipMaskedLayersDisabledCollidersAndTriggers) {
    // The wall is 1 thick and centred at z = 5, so its front face is at 5 - 0.5 = 4.5. That is the
    // expected hit distance, and the normal points back along the ray.
    BoxCollider& near = box("Near", {0, 0, 5}, {4, 4, 1}, 8);
    box("Far", {0, 0, 10}, {4, 4, 1});

    auto hit = physics.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_EQ(hit->object, &near.object());
    expect_near(hit->point, {0, 0, 4.5f}, 1e-3f);
    expect_near(hit->normal, {0, 0, -1}, 1e-3f);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

    EXPECT_EQ(first_hit(physics, all_layers & ~layer_bit(8)), "Far");
    EXPECT_EQ(first_hit(physics, layer_bit(8)), "Near");
    EXPECT_EQ(first_hit(physics, layer_bit(3)), "none");

    // No step runs between these switches and the rays, so disabling a collider or deactivating
    // its object has to take effect at once, as does the way back.
    near.set_enabled(false);
    EXPECT_EQ(first_hit(physics), "Far");
    near.set_enabled(true);
    EXPECT_EQ(first_hit(physics), "Near");
    near.object().set_active(false);
    EXPECT_EQ(first_hit(physics), "Far");
    near.object().set_active(true);

    near.trigger = true;
    run(frame_s);  // flags and layers are taken up at the next step
    EXPECT_EQ(first_hit(physics), "Far");
    EXPECT_EQ(first_hit(physics, all_layers, true), "Near");

    near.trigger = false;
    // The same two masks now give the opposite picture: leaving out layer 8 no longer hides the
    // wall, and leaving out layer 3 does.
    near.object().set_layer(3);
    run(frame_s);
    EXPECT_EQ(first_hit(physics, all_layers & ~layer_bit(8)), "Near");
    EXPECT_EQ(first_hit(physics, all_layers & ~layer_bit(3)), "Far");
}

TEST_F(ScenePhysicsTest, TriggerEnteredTwiceReportsTwoEntersAndTwoExitsOnBothObjects) {
    BoxCollider& gate = box("Gate", {0, 0, 0}, {2, 2, 2});
    gate.trigger = true;
    gate.refresh();
    ContactLog& gate_log = log_of(gate.object());
    RigidBody& mover = ball("Mover", {-5, 0, 0});
    // A kinematic body goes only where the test puts it. The gate spans -1 to 1 on x, so -5 and 5
    // are well clear of it while 0 and 0.3 are inside.
    mover.kinematic = true;
    ContactLog& mover_log = log_of(mover.object());
    Transform& t = mover.transform();

    run(0.1f);
    t.set_position({0, 0, 0});
    run(0.5f);  // staying inside adds nothing
    t.set_position({-5, 0, 0});
    run(0.1f);
    // The second visit stops at a different spot inside the gate and must be reported as a fresh
    // enter, not swallowed because the pair has met before.
    t.set_position({0.3f, 0, 0});
    run(0.1f);
    t.set_position({5, 0, 0});
    run(0.3f);

    const std::vector<std::string> seen_by_gate{"trigger_enter Mover", "trigger_exit Mover", "trigger_enter Mover",
                                                "trigger_exit Mover"};
    const std::vector<std::string> seen_by_mover{"trigger_enter Gate", "trigger_exit Gate", "trigger_enter Gate",
                                                 "trigger_exit Gate"};
    EXPECT_EQ(gate_log.events, seen_by_gate);
    EXPECT_EQ(mover_log.events, seen_by_mover);
}

TEST_F(ScenePhysicsTest, SwitchedOffLayerPairNeitherCollidesNorReports) {
    struct Case {
        bool collide;
        float min_y, max_y;  // where the ball ends
        std::size_t events;  // on each object
    };
    // With the pair on, the ball rests with its centre near 0.5 and logs one enter. With it off,
    // the ball falls past -2, and -1e9 leaves the lower bound open.
    for (const Case& c : {Case{true, 0.45f, 0.55f, 1}, Case{false, -1e9f, -2.0f, 0}}) {
        SCOPED_TRACE(c.collide ? "pair on" : "pair off");
        World w;
        PhysicsSystem p{w};
        p.set_layers_collide(9, 10, c.collide);
        SceneObject& ground = w.create_object("Floor");
        ground.set_layer(10);
        // The floor is 1 high and centred at -0.5, which puts its top at y = 0. Contact points and
        // the ball's resting height are measured from there.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<BoxCollider>().size = {20, 1, 20};
        ground.get_component<BoxCollider>()->refresh();
        auto& ground_log = ground.add_component<ContactLog>();
        SceneObject& ball = w.create_object("Ball");
        ball.set_layer(9);
        ball.transform().set_position({0, 2, 0});
        ball.add_component<SphereCollider>();
        auto& body = ball.add_component<RigidBody>();
        auto& ball_log = ball.add_component<ContactLog>();
        for (int i = 0; i < 75; ++i) w.step(frame_s);

        // The object follows the simulation.
        const float y = ball.transform().position().y;
        EXPECT_GE(y, c.min_y);
        EXPECT_LE(y, c.max_y);
        // A count of one also rules out an exit or a second enter, so the ball must stay in
        // contact once it has landed.
        EXPECT_EQ(ball_log.events.size(), c.events);
        EXPECT_EQ(ground_log.events.size(), c.events);
        // Without a collision both logs are empty, and reading events[0] would be out of range.
        if (!c.collide) continue;
        EXPECT_EQ(ball_log.events[0], "collision_enter Floor");
        EXPECT_EQ(ground_log.events[0], "collision_enter Ball");
        // Each side sees the other, a normal towards itself and its own velocity first.
        EXPECT_EQ(ball_log.last_enter.collider, ground.get_component<BoxCollider>());
        // The floor has a collider but no RigidBody, so the ball's side gets null here, while the
        // floor's side gets the ball's body.
        EXPECT_EQ(ball_log.last_enter.rigid_body, nullptr);
        EXPECT_GT(ball_log.last_enter.normal.y, 0.9f);
        // The ball's velocity minus the floor's is downward. The floor's log holds the same
        // contact with both signs turned round.
        EXPECT_LT(ball_log.last_enter.relative_velocity.y, -3.0f);
        EXPECT_NEAR(ball_log.last_enter.point.y, 0, 0.1f);
        EXPECT_EQ(ground_log.last_enter.rigid_body, &body);
        EXPECT_LT(ground_log.last_enter.normal.y, -0.9f);
        EXPECT_GT(ground_log.last_enter.relative_velocity.y, 3.0f);
    }
}

TEST_F(ScenePhysicsTest, DestroyedColliderEndsItsContactsOnceAndIsNeverHandedOut) {
    floor();
    ContactLog& floor_log = log_of(*world.find_by_name("Floor"));
    RigidBody& b = ball("Ball", {0, 1, 0});
    run(1.0f);
    ASSERT_EQ(floor_log.events, std::vector<std::string>{"collision_enter Ball"});

    // The ball goes while still resting on the floor, so the exit has to come from the removal
    // itself and not from the two moving apart. Its reference b is not used after this.
    world.destroy(b.object());
    run(frame_s);
    EXPECT_EQ(floor_log.events, (std::vector<std::string>{"collision_enter Ball", "collision_exit Ball"}));
    run(0.3f);
    EXPECT_EQ(floor_log.events.size(), 2u);
    // This ray passes down through the place where the ball lay, so hitting the floor shows that
    // no stale collider is left in the way.
    auto hit = physics.raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Floor");
    EXPECT_EQ(physics.collider_count(), 1u);
}

TEST_F(ScenePhysicsTest, StaticAndKinematicCollidersFollowTheirObjects) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "static");
        World w;
        PhysicsSystem p{w};
        SceneObject& o = w.create_object("Crate");
        o.transform().set_position({0, 0, 5});
        o.add_component<BoxCollider>();
        if (kinematic) o.add_component<RigidBody>().kinematic = true;
        // The first step settles the crate at x = 0, so the second has to move an existing
        // collider, not just create one in the right place.
        w.step(frame_s);
        o.transform().set_position({3, 0, 5});
        w.step(frame_s);
        auto moved = p.raycast({3, 0, 0}, {0, 0, 1}, 20);
        ASSERT_TRUE(moved);
        EXPECT_NEAR(moved->distance, 4.5f, 1e-3f);
        // The old place must be empty too, or the crate would be hit in both.
        EXPECT_FALSE(p.raycast({0, 0, 0}, {0, 0, 1}, 20));
    }
}

TEST_F(ScenePhysicsTest, DynamicBodyComesAndGoesWithItsRigidBodyAndCanBeTeleported) {
    floor();
    SceneObject& rock = object("Rock", {0, 3, 0});
    rock.add_component<SphereCollider>();
    run(0.5f);
    EXPECT_NEAR(rock.transform().position().y, 3, 1e-4f);  // static without a body

    auto& body = rock.add_component<RigidBody>();
    run(0.3f);
    const float falling = rock.transform().position().y;
    // At about 9.8 m/s² a fall of 0.3 s covers some 0.44 m, from 3 down to about 2.56, so 2.8
    // leaves room for stepping error.
    EXPECT_LT(falling, 2.8f);
    EXPECT_LT(body.velocity().y, -1.0f);

    // Moved by hand, the body starts from there.
    rock.transform().set_position({5, 3, 0});
    run(frame_s);
    EXPECT_NEAR(rock.transform().position().x, 5, 1e-3f);
    EXPECT_GT(rock.transform().position().y, 2.5f);

    body.set_enabled(false);  // static again, where it is
    // Read before any further step, so even a small drift after switching the body off would show.
    const Vec3 held = rock.transform().position();
    run(0.3f);
    expect_near(rock.transform().position(), held, 1e-4f);
}

TEST_F(ScenePhysicsTest, ImpulseChangesVelocityAtOnceAndForceOverAStep) {
    struct Case {
        ForceMode mode;
        float at_once, after_step;  // m/s along x for 10 units on 2 kg
    };
    // An impulse of 10 on 2 kg gives 10 / 2 = 5 m/s immediately. The same 10 as a force is an
    // acceleration of 5 m/s², which needs a step to act and then adds 5 * frame_s.
    for (const Case& c : {Case{ForceMode::impulse, 5.0f, 5.0f}, Case{ForceMode::force, 0.0f, 10.0f / 2 * frame_s}}) {
        SCOPED_TRACE(c.mode == ForceMode::impulse ? "impulse" : "force");
        World w;
        PhysicsSystem p{w};
        SceneObject& o = w.create_object("Puck");
        o.transform().set_position({0, 10, 0});
        o.add_component<SphereCollider>();
        auto& body = o.add_component<RigidBody>();
        body.mass = 2;
        body.use_gravity = false;
        // Mass and the gravity flag are set after the component is added, so a step runs before
        // the push.
        w.step(frame_s);
        body.add_force({10, 0, 0}, c.mode);
        EXPECT_NEAR(body.velocity().x, c.at_once, 1e-4f);
        w.step(frame_s);
        EXPECT_NEAR(body.velocity().x, c.after_step, 1e-3f);
        for (int i = 0; i < 20; ++i) w.step(frame_s);
        EXPECT_NEAR(body.velocity().y, 0, 1e-3f);  // no gravity for this body
        EXPECT_NEAR(o.transform().position().y, 10, 1e-3f);
        // The force case is the slow one: at 60 steps a second it moves at about 0.083 m/s, or
        // roughly 0.028 m in 20 steps.
        EXPECT_GT(o.transform().position().x, 0.01f);
    }
}

TEST_F(ScenePhysicsTest, BadShapesStayOutWithALogLine) {
    // Must exist before the box is made, since the message is logged during that call.
    LogCapture log;
    BoxCollider& flat = box("Flat", {0, 0, 5}, {4, 0, 4});
    EXPECT_FALSE(flat.in_world());
    EXPECT_TRUE(log.contains("BoxCollider on /Flat: box half extents must all be above 0"));
    // Rejection is not final. The component stays on its object, and a valid size followed by
    // refresh() brings it into the world.
    flat.size = {4, 1, 4};
    flat.refresh();
    EXPECT_TRUE(flat.in_world());
    EXPECT_EQ(first_hit(physics), "Flat");
}

// A foot trigger below a kinematic body moves with it and touches the static ground,
// which a static collider never does.
TEST_F(ScenePhysicsTest, CollidersBelowARigidBodyMoveWithItAsParts) {
    floor();
    SceneObject& beast = object("Beast", {0, 3, 0});
    beast.add_component<RigidBody>().kinematic = true;
    SceneObject& foot = world.create_object("Foot", &beast);
    foot.transform().set_local_position({0, -1, 0});
    auto& trigger = foot.add_component<SphereCollider>();
    trigger.trigger = true;
    trigger.radius = 0.3f;
    ContactLog& foot_log = log_of(foot);
    // Foot has no RigidBody of its own, so the lookup must climb to the parent.
    EXPECT_EQ(trigger.attached_rigid_body(), beast.get_component<RigidBody>());

    run(0.1f);
    EXPECT_TRUE(foot_log.events.empty());
    // The foot's centre is now at 1.1 - 1 = 0.1 and its radius of 0.3 reaches down to -0.2. Before
    // the move its lowest point was 3 - 1 - 0.3 = 1.7.
    beast.transform().set_position({2, 1.1f, 0});  // the foot sinks into the ground
    run(0.1f);
    EXPECT_EQ(foot_log.events, std::vector<std::string>{"trigger_enter Floor"});
    auto hit = physics.raycast({2, 5, 0}, {0, -1, 0}, 10, all_layers, true);
    ASSERT_TRUE(hit);
    // The hit names the child that owns the collider, not the parent that carries the body.
    EXPECT_EQ(hit->object, &foot);
}
