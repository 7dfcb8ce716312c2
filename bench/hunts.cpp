// The hunt scenes of content/ as the game runs them: loading each scene (its navigation
// mesh included; the animal hunts too), the frame cost of each scene's heaviest stage while the autoplay bot
// hunts it, and three minutes of a hunt at 60 frames a second with every animal alive.
//
// Targets: a load within 150 ms, a median frame within 0.5 ms, the three minutes within 3 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "game/hunt/Environments.h"
#include "game/hunt/GameManager.h"
#include "game/player/FPSPlayer.h"

namespace {

using namespace fh;
using Clock = std::chrono::steady_clock;

constexpr float frame_s = 1.0f / 60;

struct Hunt {
    const char* scene;
    const char* progress_key;
    int env;  // "CurrentEnvIndex"
};
// The hunt of an environment, from the game's own table.
Hunt hunt(int env) { return {environments[env].scene, environments[env].progress_key, env}; }

// The stage with the most animals, read from the scene file: the one that costs most a frame.
int heaviest_stage(const char* scene) {
    std::ifstream in(default_content_dir() + "/scenes/" + scene + ".json");
    const nlohmann::json j = nlohmann::json::parse(in);
    int best = 1;
    size_t most = 0;
    for (const auto& o : j["objects"]) {
        if (o["name"] != "Stages") continue;
        for (size_t i = 0; i < o["children"].size(); ++i) {
            size_t animals = 0;  // placed animal templates; a night stage's moon is no animal
            for (const auto& c : o["children"][i].value("children", nlohmann::json::array()))
                animals += c.contains("template") ? 1 : 0;
            if (animals > most) most = animals, best = static_cast<int>(i) + 1;
        }
    }
    return best;
}

SessionOptions quiet_session() {
    set_log_quiet(true);
    SessionOptions o;
    o.memory_prefs = true;
    o.seed = 5;
    return o;
}

// A store past the first run, with the hunt's stage chosen.
void prepare_store(Session& s, const Hunt& h, int stage) {
    s.prefs().set_int(keys::CurrentEnvIndex, h.env);
    s.prefs().set_int(h.progress_key, stage);
}

void BM_HuntSceneLoad(benchmark::State& state) {
    const Hunt h = hunt(static_cast<int>(state.range(0)));
    Session session(quiet_session());
    const int stage = heaviest_stage(h.scene);
    prepare_store(session, h, stage);
    session.content().add_scene_text("Empty", R"({"objects": []})");
    for (auto _ : state) {
        if (!session.world().load_scene_now(h.scene)) state.SkipWithError("the scene was refused");
        state.PauseTiming();
        session.world().load_scene_now("Empty");  // so the next load starts from nothing
        state.ResumeTiming();
    }
    state.SetLabel(std::string(h.scene) + " stage " + std::to_string(stage));
}
BENCHMARK(BM_HuntSceneLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);

// The animal flow's hunt scenes, each with the stage of the animal the menu picks there.
struct AnimalHunt {
    const char* scene;
    const char* animal;
};
const AnimalHunt animal_hunts[] = {{"NewJungle", "Zebra"}, {"0Jungle", "Bear"}, {"jungle", "Lion"}, {"Desert", "Wolf"}};

void BM_AnimalHuntSceneLoad(benchmark::State& state) {
    const AnimalHunt& h = animal_hunts[state.range(0)];
    Session session(quiet_session());
    session.prefs().set_string("Animal", h.animal);
    session.content().add_scene_text("Empty", R"({"objects": []})");
    for (auto _ : state) {
        if (!session.world().load_scene_now(h.scene)) state.SkipWithError("the scene was refused");
        state.PauseTiming();
        session.world().load_scene_now("Empty");
        state.ResumeTiming();
    }
    state.SetLabel(std::string(h.scene) + " " + h.animal);
}
BENCHMARK(BM_AnimalHuntSceneLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames of the running hunt, each the bot's decision and one world step; the median and
// the slowest frame are the counters.
void BM_AutoplayFrameHeaviestStage(benchmark::State& state) {
    const Hunt h = hunt(static_cast<int>(state.range(0)));
    const int stage = heaviest_stage(h.scene);
    for (auto _ : state) {
        state.PauseTiming();
        Session session(quiet_session());
        prepare_store(session, h, stage);
        AutoplayOptions options;
        options.env = h.env;
        options.hunts = 1;
        options.shop = false;
        std::ostringstream transcript;
        Autoplay bot(session, options, transcript);
        World& world = session.world();
        if (!world.load_scene_now("Menu")) state.SkipWithError("no menu");
        // To the running hunt.
        for (int i = 0; i < 60 * 60; ++i) {
            bot.before_frame();
            world.step(frame_s);
            GameManager* gm = GameManager::instance.get();
            if (gm && gm->GamePanel && gm->GamePanel->active_in_hierarchy() && gm->ObjectivePanel &&
                !gm->ObjectivePanel->active_self())
                break;  // the objective panel is closed: the hunt runs
        }
        std::vector<double> ms;
        ms.reserve(60 * 240);
        for (int i = 0; i < 60 * 240; ++i) {
            GameManager* gm = GameManager::instance.get();
            if (!gm || gm->EndStarted || !gm->GamePanel || !gm->GamePanel->active_in_hierarchy()) break;
            const auto t0 = Clock::now();
            bot.before_frame();
            world.step(frame_s);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        state.ResumeTiming();
        if (ms.empty()) {
            state.SkipWithError("the hunt never ran");
            break;
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["slowest_ms"] = ms.back();
        state.counters["frames"] = static_cast<double>(ms.size());
        state.SetLabel(std::string(h.scene) + " stage " + std::to_string(stage));
    }
}
BENCHMARK(BM_AutoplayFrameHeaviestStage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Three minutes of game time in one hunt: nobody shoots and the player cannot die, so
// every animal stays alive and on the move for the whole time.
void BM_ThreeMinuteHunt(benchmark::State& state) {
    const Hunt h = hunt(0);
    const int stage = heaviest_stage(h.scene);
    for (auto _ : state) {
        state.PauseTiming();
        Session session(quiet_session());
        prepare_store(session, h, stage);
        World& world = session.world();
        if (!world.load_scene_now("Menu") || !world.load_scene_now(h.scene)) state.SkipWithError("no hunt");
        world.step(frame_s);
        GameManager* gm = GameManager::instance.get();
        if (!gm) {
            state.SkipWithError("no hunt controller");
            break;
        }
        gm->ObjectivePanelOff();
        GameManager::Timer = 200;
        if (FPSPlayer* player = FPSPlayer::instance.get()) player->invulnerable = true;  // bites are felt, not taken
        state.ResumeTiming();
        for (int i = 0; i < 60 * 180; ++i) world.step(frame_s);
        state.PauseTiming();
        state.counters["hunt_running"] = gm == GameManager::instance.get() && !gm->EndStarted ? 1 : 0;
        state.ResumeTiming();
    }
    state.SetLabel(std::string(h.scene) + " stage " + std::to_string(stage) + ", 10800 frames");
}
BENCHMARK(BM_ThreeMinuteHunt)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
