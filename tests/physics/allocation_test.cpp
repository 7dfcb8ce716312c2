// Steps and ray casts allocate nothing once a scene has settled into its rhythm.
// Counts every malloc in the process by standing in front of the C library's.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
void note() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void* malloc(std::size_t n) {
    note();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    note();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    note();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    note();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    note();
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : 12;  // ENOMEM
}
}

namespace fh {
namespace {

// A floor with balls settling on it, a trigger zone, and a kinematic sweeper going to
// and fro through the zone and past the balls: pairs come and go every cycle.
class Busy {
public:
    static constexpr int cycle_steps = 200;

    Busy() {
        BodyDesc floor;
        floor.shape = Shape::box({20, 0.5f, 20});
        floor.position = {0, -0.5f, 0};
        world.add_body(floor);
        for (int i = 0; i < 20; ++i) {
            BodyDesc ball;
            ball.shape = Shape::sphere(0.4f);
            ball.mass = 1;
            ball.position = {-8.0f + (i % 10) * 1.8f, 0.4f + (i / 10) * 3.0f, 3.0f};
            world.add_body(ball);
        }
        BodyDesc zone;
        zone.shape = Shape::box({2, 2, 2});
        zone.position = {0, 1, -3};
        zone.trigger = true;
        world.add_body(zone);
        BodyDesc sweeper;
        sweeper.shape = Shape::capsule(0.5f, 2);
        sweeper.kinematic = true;
        sweeper.position = {-10, 1, -3};
        mover = world.add_body(sweeper);
        hits.reserve(64);
    }

    void step(int n) {
        for (int i = 0; i < n; ++i, ++tick) {
            int phase = tick % cycle_steps;
            float t = phase < cycle_steps / 2 ? phase : cycle_steps - phase;
            world.set_transform(mover, {-10 + 20.0f * t / (cycle_steps / 2), 1, -3}, {});
            world.step(0.02f);
            events_seen += world.contact_events().size();
            if (world.raycast({0, 10, 3}, {0, -1, 0}, 20)) ++ray_hits;
            world.raycast_all({-10, 1, -3}, {1, 0, 0}, 20, hits, all_layers, true);
        }
    }

    PhysicsWorld world;
    BodyId mover;
    std::vector<RayHit> hits;
    int tick = 0;
    std::size_t events_seen = 0;
    int ray_hits = 0;
};

TEST(PhysicsAllocationTest, SettledSceneStepsAndCastsWithoutAllocating) {
    Busy scene;
    scene.step(Busy::cycle_steps * 3);  // warm up: balls settle, buffers reach their size
    std::size_t events_before = scene.events_seen;

    allocations = 0;
    counting = true;
    scene.step(Busy::cycle_steps * 2);
    counting = false;

    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(scene.events_seen, events_before);  // the sweeper kept making contacts
    EXPECT_GT(scene.ray_hits, 0);
}

}  // namespace
}  // namespace fh
