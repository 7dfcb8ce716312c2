// Per-frame cost of the settings script: VolumeControl finds every audio source of the
// scene anew and pushes the three sliders into the sources, the master volume, the look
// speed and the store, each frame. Also counts what a frame of it allocates.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MediaSystems.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Slider.h"
#include "game/rewards/VolumeControl.h"
#include "tests/AllocationCounter.h"

namespace {

constexpr int source_count = 200;
constexpr float frame_s = 1.0f / 60;

// The members are destroyed in reverse order, so the media systems go before the world they were
// built on, and the world before the store whose address it was given.
struct SettingsScene {
    fh::PrefStore prefs{""};
    fh::World world;
    fh::MediaSystems media{world};
    fh::VolumeControl* control = nullptr;

    SettingsScene() {
        world.set_prefs(&prefs);
        for (int i = 0; i < source_count; ++i) {
            auto& o = world.create_object("Source" + std::to_string(i));
            auto& a = o.add_component<fh::AudioSource>();
            a.set_clip({"Roar", 2.0f});
            a.loop = true;
        }
        auto& panel = world.create_object("Settings");
        // The range is set before the value, so 5 arrives when 1 to 10 already holds.
        auto slider = [&](const char* name, float lo, float hi, float v) {
            auto& s = world.create_object(name, &panel).add_component<fh::Slider>();
            s.set_range(lo, hi);
            s.set_value(v);
            return &s;
        };
        auto& music = world.create_object("Music");
        auto& source = music.add_component<fh::AudioSource>();
        source.set_clip({"MenuTheme", 60.0f});
        control = &music.add_component<fh::VolumeControl>();
        control->Musicslider = slider("MusicSlider", 0, 1, 0.8f);
        control->soundSlider = slider("SoundSlider", 0, 1, 0.6f);
        control->sensitivity = slider("SensitivitySlider", 1, 10, 5);
        control->Source = &source;
        // Activated after the sliders and the source are wired, so the script finds them from its
        // first frame on.
        for (auto* root : world.roots()) world.activate(*root);
        // Ten frames run here, so work done in the first frames stays out of the measured loop.
        for (int i = 0; i < 10; ++i) world.step(frame_s);
    }
};

void VolumeControlFrame200Sources(benchmark::State& state) {
    SettingsScene scene;
    // Read after the scene is built, so setup is left out of the allocation count.
    long before = fh::test::allocations();
    long frames = 0;
    for (auto _ : state) {
        scene.control->on_frame();
        ++frames;
    }
    // The added one is the music object's own source, 201 in all.
    state.counters["sources"] = source_count + 1;
    state.counters["allocs/frame"] = static_cast<double>(fh::test::allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(VolumeControlFrame200Sources)->Unit(benchmark::kMicrosecond);

}  // namespace
