#pragma once
// A world with helpers to place bodies, run it for a while and count its contacts.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace fh::test {

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float step_s = 0.02f;

    PhysicsWorld world;
    std::vector<ContactEvent> seen;  // every event of every step run so far

    // A 20 x 20 m slab whose top is at y = 0.
    BodyId add_floor(std::uint64_t user = 1, int layer = 0) {
        BodyDesc d;
        d.shape = Shape::box({10, 0.5f, 10});
        d.position = {0, -0.5f, 0};
        d.user_value = user;
        d.layer = layer;
        return world.add_body(d);
    }

    BodyId add_ball(Vec3 at, std::uint64_t user = 2, float radius = 0.5f, float mass = 1) {
        BodyDesc d;
        d.shape = Shape::sphere(radius);
        d.position = at;
        d.mass = mass;
        d.user_value = user;
        return world.add_body(d);
    }

    BodyId add_box(Vec3 at, Vec3 half, std::uint64_t user, bool trigger = false) {
        BodyDesc d;
        d.shape = Shape::box(half);
        d.position = at;
        d.user_value = user;
        d.trigger = trigger;
        return world.add_body(d);
    }

    void run(float seconds) {
        int steps = static_cast<int>(seconds / step_s + 0.5f);
        for (int i = 0; i < steps; ++i) step_once();
    }

    void step_once() {
        world.step(step_s);
        const auto& events = world.contact_events();
        seen.insert(seen.end(), events.begin(), events.end());
    }

    // Runs until the body sleeps; fails the test if it never does.
    void run_until_asleep(BodyId id, float limit_s = 10) {
        for (float t = 0; t < limit_s && !world.sleeping(id); t += step_s) step_once();
        ASSERT_TRUE(world.sleeping(id)) << "body never went to sleep";
    }

    int count(ContactKind kind) const {
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [&](const ContactEvent& e) { return e.kind == kind; }));
    }

    int count(ContactKind kind, std::uint64_t user_x, std::uint64_t user_y) const {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const ContactEvent& e) {
            return e.kind == kind && ((e.user_a == user_x && e.user_b == user_y) ||
                                      (e.user_a == user_y && e.user_b == user_x));
        }));
    }
};

inline void expect_near(Vec3 got, Vec3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace fh::test
