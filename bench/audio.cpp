// The sound mixer: one 5 ms device buffer (240 frames at 48 kHz) with 32 sources playing
// the game's own sounds, half of them placed in the scene; and the scene side's snapshot
// once a frame. The target is 0.2 ms a buffer.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/MediaSystems.h"

namespace {

constexpr int buffer_frames = 240;

struct Scene {
    fh::World world;
    fh::MediaSystems media{world};
    fh::SoundBank bank;
    std::unique_ptr<fh::AudioMixer> mixer;

    explicit Scene(int sources) {
        std::vector<std::string> errors;
        bank.load(std::string(FH_CONTENT_DIR) + "/sounds/bank.json", errors);
        mixer = std::make_unique<fh::AudioMixer>(world, bank);
        auto& cam = world.create_object("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<fh::Camera>();
        const char* clips[] = {"MountainWind:90", "RifleShot:0.4", "RexRoar:3", "ShotgunBlast:0.9",
                               "JungleAmbience:90", "SniperShot:1.4", "RaptorScreech:1.5", "MenuTheme:60"};
        for (int i = 0; i < sources; ++i) {
            auto& s = world.create_object("S" + std::to_string(i)).add_component<fh::AudioSource>();
            s.object().transform().set_local_position({static_cast<float>(i % 8) * 5 - 20, 0, 15 + static_cast<float>(i)});
            fh::AudioClip c;
            fh::AudioClip::parse(clips[i % 8], c);
            s.set_clip(c);
            s.loop = true;
            s.spatial_blend = i % 2 ? 1.0f : 0.0f;
            s.pitch = 0.8f + 0.05f * static_cast<float>(i % 9);  // resampled, every one
            s.play();
        }
    }
};

void BM_RenderOneBuffer(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<float> out(2 * buffer_frames);
    scene.mixer->publish();
    for (int i = 0; i < 50; ++i) scene.mixer->render(out.data(), buffer_frames);  // past the first start
    for (auto _ : state) {
        scene.mixer->render(out.data(), buffer_frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(scene.mixer->voices_published());
}
BENCHMARK(BM_RenderOneBuffer)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

// A new snapshot to merge before every buffer: the worst a device sees.
void BM_RenderOneBufferAfterASnapshot(benchmark::State& state) {
    Scene scene(32);
    std::vector<float> out(2 * buffer_frames);
    for (auto _ : state) {
        state.PauseTiming();
        scene.mixer->publish();
        state.ResumeTiming();
        scene.mixer->render(out.data(), buffer_frames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RenderOneBufferAfterASnapshot)->Unit(benchmark::kMicrosecond);

void BM_PublishAFrame(benchmark::State& state) {
    Scene scene(32);
    for (auto _ : state) scene.mixer->publish();
}
BENCHMARK(BM_PublishAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
