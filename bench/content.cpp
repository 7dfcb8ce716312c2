// Loading scene text: time grows with the number of objects, whether the tree is wide
// or as deep as the loader allows (256 levels).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"

namespace {

// Builds scene JSON of a chosen object count in two shapes, siblings under one root or long parent
// chains, and times its preparation by the content library. Both benchmarks finish the text before
// calling the shared loop, so string building is not timed. The argument also serves as the N of
// the fitted complexity curve.
std::string wide_scene(int n) {
    std::string s = R"({"objects": [{"name": "Root", "children": [)";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string(R"({"name": "N)") + std::to_string(i) + R"(", "position": [1, 2, 3]})";
    return s + "]}]}";
}

// Chains of 250 levels, side by side.
std::string deep_scene(int n) {
    std::string s = R"({"objects": [)";
    // Integer division drops a remainder: 1000 gives 4 chains, while anything under 250 gives an
    // empty object list.
    for (int chain = 0; chain < n / 250; ++chain) {
        s += (chain ? "," : "") + std::string(R"({"name": "C)") + std::to_string(chain) + R"(", "children": [)";
        for (int i = 1; i < 250; ++i) s += R"({"name": "N", "children": [)";
        // Closes the 249 inner objects; the chain's head is closed separately below, so 1 + 249
        // makes 250 levels.
        for (int i = 1; i < 250; ++i) s += "]}";
        s += "]}";
    }
    return s + "]}";
}

void load(benchmark::State& state, const std::string& text) {
    fh::ContentLibrary lib("/nonexistent-content");
    for (auto _ : state) {
        std::vector<std::string> errors;
        auto build = lib.prepare_scene_text(text, "bench.json", errors);
        // Any reported error counts as a refusal, even when a build came back, so a partly read
        // scene is not timed.
        if (!build || !errors.empty()) state.SkipWithError("the scene was refused");
        benchmark::DoNotOptimize(build);
    }
    state.SetComplexityN(state.range(0));
}

void BM_LoadWideScene(benchmark::State& state) { load(state, wide_scene(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadWideScene)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_LoadDeepChains(benchmark::State& state) { load(state, deep_scene(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadDeepChains)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
