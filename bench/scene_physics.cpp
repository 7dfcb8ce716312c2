// Physics and navigation as the scene uses them: ray casts through the PhysicsSystem
// among a hunt's colliders, its fixed step, and a hundred NavAgents walked by the
// NavSystem each frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/Wander.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace {

using namespace fh;

// 400 x 400 m of hills round the origin, as a hunt scene authors it.
void add_ground(World& world) {
    SceneObject& ground = world.create_object("Ground");
    ground.set_tag("Terrain");
    ground.transform().set_position({-200, 0, -200});
    auto& t = ground.add_component<TerrainCollider>();
    t.columns = t.rows = 101;
    t.cell_size = 4;
    t.hill_height = 3;
    t.hill_size = 60;
    t.seed = 11;
    t.refresh();
}

// `count` boxes, balls and capsules spread over the ground on layers 0..7, every
// tenth a trigger; every fiftieth box is a navigation obstacle.
void add_props(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.create_object("Prop");
        o.set_layer(i % 8);
        o.transform().set_position({static_cast<float>((i * 37) % 380) - 190, 2, static_cast<float>((i * 91) % 380) - 190});
        Collider* c = nullptr;
        switch (i % 3) {
        case 0: {
            auto& b = o.add_component<BoxCollider>();
            b.size = {2, 3, 2};
            b.nav_obstacle = i % 50 == 0;
            c = &b;
            break;
        }
        case 1: {
            auto& s = o.add_component<SphereCollider>();
            s.radius = 1;
            c = &s;
            break;
        }
        default:
            c = &o.add_component<CapsuleCollider>();
            break;
        }
        c->trigger = i % 10 == 0;
        c->refresh();
    }
}

// Level 300 m rays at body height from the middle, a new heading each time.
void BM_SceneRaycastAmong500Colliders(benchmark::State& state) {
    World world;
    PhysicsSystem physics{world};
    add_props(world, 500);
    world.step(0.02f);
    int hits = 0, i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(i++ % 360) * deg_to_rad;
        auto hit = physics.raycast({0, 2, 0}, {std::cos(t), 0, std::sin(t)}, 300, all_layers & ~layer_bit(7));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["colliders"] = static_cast<double>(physics.collider_count());
    state.counters["hit_share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SceneRaycastAmong500Colliders)->Unit(benchmark::kMicrosecond);

// A shot over the hunt: from eye height above the ground, 100 m, tipped 3 degrees
// down, among the same colliders on the hills.
void BM_SceneRaycastShotOverHunt(benchmark::State& state) {
    World world;
    PhysicsSystem physics{world};
    add_ground(world);
    add_props(world, 500);
    world.step(0.02f);
    const float eye = *world.find_by_name("Ground")->get_component<TerrainCollider>()->height_at({0, 0, 0}) + 1.7f;
    const float down = std::sin(3 * deg_to_rad), level = std::cos(3 * deg_to_rad);
    int hits = 0, i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(i++ % 360) * deg_to_rad;
        auto hit = physics.raycast({0, eye, 0}, {std::cos(t) * level, -down, std::sin(t) * level}, 100);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SceneRaycastShotOverHunt)->Unit(benchmark::kMicrosecond);

// The fixed step of that scene with nothing moving: the cost of keeping 500 colliders
// where their objects are.
void BM_ScenePhysicsStep500Still(benchmark::State& state) {
    World world;
    PhysicsSystem physics{world};
    add_ground(world);
    add_props(world, 500);
    world.step(0.02f);
    for (auto _ : state) physics.physics_step(0.02f);
}
BENCHMARK(BM_ScenePhysicsStep500Still)->Unit(benchmark::kMicrosecond);

// 100 animals wandering 20-60 m at a time over the hunt ground, re-aimed by their
// "scripts" when they get there; the time is the NavSystem's frame step.
void BM_NavSystem100AgentsFrame(benchmark::State& state) {
    World world;
    PhysicsSystem physics{world};
    NavSystem nav{world};
    add_ground(world);
    add_props(world, 500);
    auto& settings = world.create_object("Settings").add_component<NavSettings>();
    if (!nav.build(settings)) {
        state.SkipWithError("navigation mesh not built");
        return;
    }
    bench::Wander wander;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = world.create_object("Animal");
        o.transform().set_position({-180.0f + (i % 10) * 40.0f + 3, 0, -180.0f + (i / 10) * 40.0f + 3});
        auto& a = o.add_component<NavAgent>();
        a.set_destination(wander.next_spot(o.transform().position()));
        agents.push_back(&a);
    }
    constexpr float frame = 1.0f / 30.0f;
    for (int i = 0; i < 30; ++i) nav.after_scripts(frame);
    for (auto _ : state) {
        for (NavAgent* a : agents) {
            const Vec3 p = a->transform().position(), d = *a->destination();
            if (std::hypot(p.x - d.x, p.z - d.z) < 1.0f) a->set_destination(wander.next_spot(p));
        }
        nav.after_scripts(frame);
    }
    state.counters["agents"] = nav.agent_count();
}
BENCHMARK(BM_NavSystem100AgentsFrame)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace
