// Frame loop and scene loading costs.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"

namespace {

// Measures world steps over two loads, scripts with a trivial frame callback and sequences that
// are suspended in a long wait, and then repeated loading of a generated scene. The step
// benchmarks fill a world and take one untimed step before the loop, which keeps first-step work
// out of the result. The loading benchmark uses the idle script as its component, so creating
// components and setting their fields is part of the cost.
class Idle : public fh::Script {
    FH_COMPONENT(Idle)
public:
    int frames = 0;
    void on_frame() override { ++frames; }
};

const fh::TypeInfo& Idle::static_type() {
    return fh::define_type<Idle>("BenchIdle", [](auto& t) {
        t.template base<fh::Script>();
        t.field("frames", &Idle::frames);
    });
}

class Waiter : public fh::Script {
    FH_COMPONENT(Waiter)
public:
    fh::Sequence Wait() {
        // At 1/60 s a step, one wait spans about 60,000 steps, so nearly every timed step finds
        // the sequence still suspended. The loop keeps it from ever finishing.
        for (;;) co_await fh::wait_seconds(1000);
    }
};

const fh::TypeInfo& Waiter::static_type() {
    return fh::define_type<Waiter>("BenchWaiter", [](auto& t) { t.template base<fh::Script>(); });
}

void FrameOver2000IdleScripts(benchmark::State& state) {
    fh::World world;
    for (int i = 0; i < 2000; ++i) world.create_object(std::to_string(i)).add_component<Idle>();
    world.step(1.0f / 60);
    for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(FrameOver2000IdleScripts)->Unit(benchmark::kMicrosecond);

void FrameWith200WaitingSequences(benchmark::State& state) {
    fh::World world;
    for (int i = 0; i < 200; ++i) {
        auto& w = world.create_object(std::to_string(i)).add_component<Waiter>();
        w.start_sequence(w.Wait());
    }
    world.step(1.0f / 60);
    for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(FrameWith200WaitingSequences)->Unit(benchmark::kMicrosecond);

std::string scene_of(int objects) {
    std::string s = "{\"objects\": [";
    // A group and its 9 items make 10 objects, so 2000 gives 200 groups; a count that is not a
    // multiple of ten is rounded down.
    for (int i = 0; i < objects / 10; ++i) {
        if (i) s += ",";
        s += "{\"name\": \"Group" + std::to_string(i) + "\", \"position\": [1, 2, 3], \"children\": [";
        for (int k = 0; k < 9; ++k) {
            if (k) s += ",";
            s += "{\"name\": \"Item" + std::to_string(k) + "\", \"tag\": \"Prop\", \"rotation\": [0, 90, 0]," +
                 " \"components\": [{\"type\": \"BenchIdle\", \"frames\": " + std::to_string(k) + "}]}";
        }
        s += "]}";
    }
    return s + "]}";
}

void Load2000ObjectScene(benchmark::State& state) {
    // The scene text names this component by its string, "BenchIdle", so the type is registered
    // before the load that has to look it up.
    fh::TypeRegistry::global().add<Idle>();
    fh::World world;
    fh::ContentLibrary lib("/nonexistent");
    lib.attach(world);
    lib.add_scene_text("Big", scene_of(2000));
    for (auto _ : state) {
        if (!world.load_scene_now("Big")) state.SkipWithError("scene refused");
    }
    state.counters["objects"] = static_cast<double>(world.objects().size());
}
BENCHMARK(Load2000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
