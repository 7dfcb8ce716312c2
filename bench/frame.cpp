// The frame description of each hunt's heaviest stage (stage 8): what the window asks of
// the engine every frame before it draws. Target: well under a millisecond, so the
// drawing keeps the frame's budget.

#include <benchmark/benchmark.h>

#include <string>

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/media/FrameBuilder.h"
#include "game/hunt/Environments.h"

namespace {

using namespace fh;

struct Hunt {
    const char* scene;
    const char* progress_key;
    int env;  // "CurrentEnvIndex"
};
// The hunt of an environment, from the game's own table.
Hunt hunt(int env) { return {environments[env].scene, environments[env].progress_key, env}; }

void BM_DescribeFrameHeaviestStage(benchmark::State& state) {
    const Hunt h = hunt(static_cast<int>(state.range(0)));
    set_log_quiet(true);
    SessionOptions o;
    o.memory_prefs = true;
    o.seed = 5;
    Session session(o);
    session.prefs().set_int(keys::CurrentEnvIndex, h.env);
    session.prefs().set_int(h.progress_key, 8);
    World& world = session.world();
    if (!world.load_scene_now(h.scene)) state.SkipWithError("the scene was refused");
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    FrameDescription frame;
    describe_frame(world, 1280, 720, frame);  // the lists grow once
    for (auto _ : state) {
        describe_frame(world, 1280, 720, frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
    state.SetLabel(h.scene);
}
BENCHMARK(BM_DescribeFrameHeaviestStage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
