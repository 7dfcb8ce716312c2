// Per-frame cost of the media layer: sources, controllers and clip players advancing,
// with a script per object driving them the way the animals do.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/MediaSystems.h"

namespace {

// Steps a world of objects that each carry a playing audio source and an animator, either left
// alone or driven by a script that writes to both every frame. Herd builds and warms up the world
// in its constructor, so the benchmarks time only later steps. Comparing the two results shows
// what the scripts and the changes they cause add to a frame.
constexpr int object_count = 200;
constexpr float frame_s = 1.0f / 60;

// Sets the controller's parameters every frame and keeps the voice going.
class Voice : public fh::Script {
    FH_COMPONENT(Voice)
public:
    fh::Animator* anim = nullptr;
    fh::AudioSource* audio = nullptr;
    fh::AudioClip idle{"Idle", 0.5f};
    int frames = 0;

    void on_frame() override {
        // Counting first makes the opening frame write State 1, attack false and blend 0.1. State
        // changes every frame, attack is true on one frame in seven, and blend runs from 0 to 0.9
        // and wraps.
        ++frames;
        anim->set_int("State", frames % 3);
        anim->set_bool("attack", frames % 7 == 0);
        anim->set_float("blend", static_cast<float>(frames % 10) * 0.1f);
        audio->set_clip(idle);
        // Playing only when the source has stopped avoids a new play call every frame.
        if (!audio->is_playing()) audio->play();
    }
};

const fh::TypeInfo& Voice::static_type() {
    return fh::define_type<Voice>("BenchVoice", [](auto& t) { t.template base<fh::Script>(); });
}

struct Herd {
    fh::World world;
    // Declared after world because it is built from it; members are destroyed in reverse order, so
    // it also goes first.
    fh::MediaSystems media{world};

    explicit Herd(bool driven) {
        for (int i = 0; i < object_count; ++i) {
            auto& o = world.create_object("Animal" + std::to_string(i));
            auto& audio = o.add_component<fh::AudioSource>();
            audio.set_clip({"Roar", 2.0f + static_cast<float>(i % 5) * 0.1f});
            // Even objects loop and odd ones play once; with five clip values, the combinations
            // repeat every ten objects.
            audio.loop = i % 2 == 0;
            audio.play();
            auto& anim = o.add_component<fh::Animator>();
            anim.set_int("State", 0);
            anim.set_bool("attack", false);
            anim.set_float("blend", 0);
            anim.set_state("Walk");
            if (driven) {
                auto& v = o.add_component<Voice>();
                // Both pointers must be set before the first step, since on_frame uses them
                // without a null check.
                v.anim = &anim;
                v.audio = &audio;
            }
        }
        for (int i = 0; i < 120; ++i) world.step(frame_s);  // past the first sounds ending
    }
};

void MediaFrame200SourcesAndAnimators(benchmark::State& state) {
    Herd herd(false);
    for (auto _ : state) herd.world.step(frame_s);
    state.counters["objects"] = object_count;
}
BENCHMARK(MediaFrame200SourcesAndAnimators)->Unit(benchmark::kMicrosecond);

void MediaFrame200DrivenByScripts(benchmark::State& state) {
    Herd herd(true);
    for (auto _ : state) herd.world.step(frame_s);
    state.counters["objects"] = object_count;
}
BENCHMARK(MediaFrame200DrivenByScripts)->Unit(benchmark::kMicrosecond);

}  // namespace
