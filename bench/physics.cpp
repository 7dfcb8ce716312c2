// Physics world costs: ray casts among many bodies, and a step of a busy scene.

#include <benchmark/benchmark.h>

#include <vector>

#include <cmath>
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace fh;

void add_ground(PhysicsWorld& world);
void add_colliders(PhysicsWorld& world, int count);

// `count` static boxes, spheres and capsules over 380 x 380 m, a few of them triggers,
// spread over layers 0..7; on a 400 x 400 m height field when `ground` is set.
void fill(PhysicsWorld& world, int count, bool ground = true) {
    if (ground) add_ground(world);
    add_colliders(world, count);
}

void add_ground(PhysicsWorld& world) {
    HeightField f;
    f.columns = f.rows = 101;
    f.cell_size = 4;
    f.origin = {-200, 0, -200};
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c) f.heights.push_back(((c * 7 + r * 13) % 11) * 0.2f);
    BodyDesc ground;
    ground.shape = Shape::height_field(std::move(f));
    world.add_body(ground);
}

void add_colliders(PhysicsWorld& world, int count) {
    for (int i = 0; i < count; ++i) {
        BodyDesc d;
        float x = static_cast<float>((i * 37) % 380) - 190;
        float z = static_cast<float>((i * 91) % 380) - 190;
        d.position = {x, 2, z};
        switch (i % 3) {
        case 0: d.shape = Shape::box({1, 1.5f, 1}); break;
        case 1: d.shape = Shape::sphere(1); break;
        default: d.shape = Shape::capsule(0.5f, 2); break;
        }
        d.layer = i % 8;
        d.trigger = i % 10 == 0;
        d.user_value = static_cast<std::uint64_t>(i);
        world.add_body(d);
    }
}

// Level 300 m rays at body height from the middle, a new heading each time.
void BM_RaycastAmong500Colliders(benchmark::State& state) {
    PhysicsWorld world;
    fill(world, 500, false);
    int hits = 0;
    int i = 0;
    for (auto _ : state) {
        float t = static_cast<float>(i++ % 360) * deg_to_rad;
        auto hit = world.raycast({0, 2, 0}, {std::cos(t), 0, std::sin(t)}, 300, all_layers & ~(1u << 7));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastAmong500Colliders)->Unit(benchmark::kMicrosecond);

// The worst case for terrain: long rays grazing a rough field, crossing every cell.
void BM_RaycastAlongTerrain(benchmark::State& state) {
    PhysicsWorld world;
    fill(world, 500);
    int hits = 0;
    int i = 0;
    for (auto _ : state) {
        float t = static_cast<float>(i++ % 360) * deg_to_rad;
        Vec3 dir{std::cos(t), -0.01f, std::sin(t)};
        auto hit = world.raycast({0, 2, 0}, dir, 300, all_layers & ~(1u << 7));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastAlongTerrain)->Unit(benchmark::kMicrosecond);

// Straight down onto the field among the colliders, as for placing things on the ground.
void BM_RaycastDownOntoTerrain(benchmark::State& state) {
    PhysicsWorld world;
    fill(world, 500);
    int i = 0;
    for (auto _ : state) {
        float x = static_cast<float>((i * 53) % 380) - 190;
        float z = static_cast<float>((i * 29) % 380) - 190;
        ++i;
        auto hit = world.raycast({x, 50, z}, {0, -1, 0}, 100);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastDownOntoTerrain)->Unit(benchmark::kMicrosecond);

// The crosshair's ray: 400 m from eye height over the field at a herd standing 20-40 m
// out, every third heading between two animals. Past an animal the ground is not walked.
void BM_AimRayAtAHerdOverTerrain(benchmark::State& state) {
    PhysicsWorld world;
    add_ground(world);
    for (int i = 0; i < 30; ++i) {
        const float t = static_cast<float>(i * 12) * deg_to_rad, out = 20.0f + static_cast<float>(i % 3) * 10;
        BodyDesc d;
        d.shape = Shape::capsule(0.6f, 2);
        d.position = {std::cos(t) * out, 2.5f, std::sin(t) * out};
        world.add_body(d);
    }
    int hits = 0;
    int i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(i++ % 90) * 4 * deg_to_rad;
        auto hit = world.raycast({0, 3, 0}, {std::cos(t), -0.005f, std::sin(t)}, 400);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AimRayAtAHerdOverTerrain)->Unit(benchmark::kMicrosecond);

// Rays as long as a gun's range may be written (2^31 m) or the console asks for, in
// every direction: they stop where the world's bodies end.
void BM_RaycastLongerThanTheWorld(benchmark::State& state) {
    PhysicsWorld world;
    fill(world, 500);
    int i = 0;
    for (auto _ : state) {
        float t = static_cast<float>(i++ % 360) * deg_to_rad;
        Vec3 dir{std::cos(t), (i % 7 - 3) * 0.01f, std::sin(t)};
        auto hit = world.raycast({0, 2, 0}, dir, 2147483647.0f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastLongerThanTheWorld)->Unit(benchmark::kMicrosecond);

// 500 static bodies plus `range` dynamic balls dropped among them, stepped until
// they settle and then on; each iteration is one fixed step.
void BM_StepWithFallingBalls(benchmark::State& state) {
    PhysicsWorld world;
    fill(world, 500);
    for (int i = 0; i < state.range(0); ++i) {
        BodyDesc d;
        d.shape = Shape::sphere(0.3f);
        d.mass = 1;
        d.position = {static_cast<float>(i % 20) - 10, 4 + static_cast<float>(i / 20), 5};
        world.add_body(d);
    }
    for (auto _ : state) {
        world.step(0.02f);
        benchmark::DoNotOptimize(world.contact_events().size());
    }
}
BENCHMARK(BM_StepWithFallingBalls)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
