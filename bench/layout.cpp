// The screen layout on the game's own screens: resolving every rect of the menu and of a
// hunt's HUD, as each frame does, and finding the widget under a touch.

#include <benchmark/benchmark.h>

#include "app/Session.h"
#include "engine/core/Log.h"

namespace {

fh::SessionOptions options() {
    fh::SessionOptions o;
    o.memory_prefs = true;
    return o;
}

void resolve_scene(benchmark::State& state, const char* scene) {
    fh::LogCapture quiet;
    fh::Session session(options());
    if (!session.world().load_scene_now(scene)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    session.set_screen_size(2340, 1080);
    for (auto _ : state) session.layout().resolve();
    state.counters["canvases"] = static_cast<double>(session.layout().canvases().size());
}

void BM_ResolveMenu(benchmark::State& state) { resolve_scene(state, "Menu"); }
void BM_ResolveHunt(benchmark::State& state) { resolve_scene(state, "Mountain"); }

void BM_TouchOnTheHud(benchmark::State& state) {
    fh::LogCapture quiet;
    fh::Session session(options());
    if (!session.world().load_scene_now("Mountain")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    session.set_screen_size(2340, 1080);
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.layout().widget_at({x, 540}));
        x = x > 2300 ? 0 : x + 37;
    }
}

}  // namespace

BENCHMARK(BM_ResolveMenu);
BENCHMARK(BM_ResolveHunt);
BENCHMARK(BM_TouchOnTheHud);
