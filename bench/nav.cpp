// Navigation: a hunt-sized mesh build and a crowd of agents stepped each frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/Wander.h"
#include "engine/core/Log.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "tests/nav/NavScenes.h"

namespace {

using namespace fh;

// 400 x 400 m of rolling ground every 2 m, with 200 rocks and logs scattered on it.
NavGeometry hunt_terrain() {
    NavGeometry g = test::rolling_terrain(400.0f, 2.0f);
    for (int i = 0; i < 200; ++i) {
        const float x = -190.0f + (i % 20) * 19.0f + (i % 3) * 3.0f;
        const float z = -185.0f + (i / 20) * 37.0f + (i % 5) * 2.0f;
        const Vec3 half = i % 2 ? Vec3{1.5f, 1.0f, 1.5f} : Vec3{0.5f, 0.5f, 4.0f};
        g.obstacles.push_back({{x, test::terrain_height(x, z), z}, half, Quat::euler({0, i * 23.0f, 0})});
    }
    return g;
}

void BM_BuildHuntTerrain(benchmark::State& state) {
    const NavGeometry g = hunt_terrain();
    const NavBuildSettings settings;
    for (auto _ : state) {
        NavMesh mesh;
        if (!mesh.build(g, settings)) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(mesh.polygon_count());
    }
}
BENCHMARK(BM_BuildHuntTerrain)->Unit(benchmark::kMillisecond);

// 100 animals spread over the ground, each wandering to a spot 20-60 m off and
// picking the next when it gets there: the load of a hunt.
void BM_Crowd100WanderingFrame(benchmark::State& state) {
    NavMesh mesh;
    if (!mesh.build(hunt_terrain(), NavBuildSettings{})) {
        state.SkipWithError("build failed");
        return;
    }
    NavCrowd crowd(mesh, 128);
    std::vector<NavCrowd::AgentId> agents;
    bench::Wander wander;
    for (int i = 0; i < 100; ++i) {
        const float x = -180.0f + (i % 10) * 40.0f, z = -180.0f + (i / 10) * 40.0f;
        const NavCrowd::AgentId id = crowd.add_agent({x, test::terrain_height(x, z), z}, {});
        crowd.set_destination(id, wander.next_spot(crowd.position(id)));
        agents.push_back(id);
    }
    constexpr float frame = 1.0f / 30.0f;
    for (int i = 0; i < 30; ++i) crowd.update(frame);
    for (auto _ : state) {
        for (NavCrowd::AgentId id : agents)
            if (test::flat_distance(crowd.position(id), *crowd.destination(id)) < 1.0f)
                crowd.set_destination(id, wander.next_spot(crowd.position(id)));
        crowd.update(frame);
    }
}
BENCHMARK(BM_Crowd100WanderingFrame)->Unit(benchmark::kMicrosecond)->Iterations(1800);

// The hard case: ten tight herds of ten crossing the whole map through each other,
// so every agent has neighbours to avoid and a long corridor to follow.
void BM_Crowd100HerdsCrossingFrame(benchmark::State& state) {
    NavMesh mesh;
    if (!mesh.build(hunt_terrain(), NavBuildSettings{})) {
        state.SkipWithError("build failed");
        return;
    }
    NavCrowd crowd(mesh, 128);
    for (int i = 0; i < 100; ++i) {
        const float x = -150.0f + (i / 10) * 30.0f + (i % 10) * 1.5f, z = -150.0f + (i % 10) * 1.5f;
        const NavCrowd::AgentId id = crowd.add_agent({x, test::terrain_height(x, z), z}, {});
        crowd.set_destination(id, {-x, 0, -z});
    }
    constexpr float frame = 1.0f / 30.0f;
    for (int i = 0; i < 30; ++i) crowd.update(frame);  // paths planned, herds moving
    for (auto _ : state) crowd.update(frame);
}
// 600 frames: 20 s walking, well short of the 400 m crossing.
BENCHMARK(BM_Crowd100HerdsCrossingFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
