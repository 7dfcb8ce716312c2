// Herds: a hunt stage with 6, 30 and 100 animals of mixed kinds (raptors, wolves, deer,
// goats from the real templates) on the Mountain's terrain and navigation mesh. One in
// five starts near the player and hunts it; the rest patrol and graze. Nobody shoots and
// the player cannot die, so every animal stays on the move.
//
// Counters: the median frame, and the cost per animal: the median over an empty stage's,
// divided by the animals.
// Targets: the frame at 100 animals within 0.5 ms, and the cost per animal at 100 within
// 1.2 times that at 6.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/core/Log.h"
#include "game/hunt/Environments.h"
#include "game/hunt/GameManager.h"
#include "game/player/FPSPlayer.h"

namespace {

using namespace fh;
using Clock = std::chrono::steady_clock;

constexpr float frame_s = 1.0f / 60;
constexpr int warm_frames = 120;     // the hunt settles: routes planned, bodies asleep
constexpr int measured_frames = 900;

// The Mountain scene with its stage 2 holding the herd instead of its own animals.
std::string herd_scene(int animals) {
    std::ifstream in(default_content_dir() + "/scenes/Mountain.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& o : scene["objects"]) {
        if (o["name"] != "Stages") continue;
        nlohmann::json& stage = o["children"][1];
        nlohmann::json children = nlohmann::json::array();
        nlohmann::json raptors = nlohmann::json::array();
        const char* kinds[] = {"Raptor", "Wolf", "Deer", "Goat"};
        for (int i = 0; i < animals; ++i) {
            const std::string kind = kinds[i % 4];
            const std::string name = kind + std::to_string(i + 1);
            // Hunters start 15-25 m in front of the player; the others on the patrol ground.
            const bool hunter = i % 5 == 0;
            const float across = static_cast<float>((i * 37) % 120) - 60;
            const float out = hunter ? 15.0f + static_cast<float>(i % 10) : 40.0f + static_cast<float>((i * 53) % 50);
            nlohmann::json a = {{"template", kind},
                                {"name", name},
                                {"position", {hunter ? across / 4 : across, 0, out}},
                                {"rotation", {0, 180, 0}}};
            if (kind == "Raptor" || kind == "Wolf") {
                const std::string script = kind == "Raptor" ? "#AttackingAI.WayPoints" : "#AttackingBeastAI.WayPoints";
                nlohmann::json points = nlohmann::json::array();
                for (int k = 0; k < 3; ++k) points.push_back("/Points/W" + std::to_string((i + k) % 20 + 1));
                a["overrides"] = {{script, points}};
            }
            if (kind == "Raptor") raptors.push_back("/Stages/Stage2/" + name);
            children.push_back(a);
        }
        stage["children"] = children;
        stage["components"][0]["AnimalAttackingAI"] = raptors;
        stage["components"][0]["NAnimlKill"] = std::max<int>(1, static_cast<int>(raptors.size()));
    }
    return scene.dump();
}

// Median frame of the running herd stage, in milliseconds.
double median_frame_ms(int animals, benchmark::State& state) {
    set_log_quiet(true);
    SessionOptions o;
    o.memory_prefs = true;
    o.seed = 5;
    Session session(o);
    session.prefs().set_int(keys::CurrentEnvIndex, 0);
    session.prefs().set_int(environments[0].progress_key, 2);
    // In place of the Mountain's own file, so the hunt takes it for the Mountain.
    const std::string name = environments[0].scene;
    session.content().add_scene_text(name, herd_scene(animals));
    World& world = session.world();
    if (!world.load_scene_now("Menu") || !world.load_scene_now(name)) {
        state.SkipWithError("the herd scene was refused");
        return 0;
    }
    world.step(frame_s);
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        state.SkipWithError("no hunt controller");
        return 0;
    }
    gm->ObjectivePanelOff();
    GameManager::Timer = 1000;
    if (FPSPlayer* player = FPSPlayer::instance.get()) player->invulnerable = true;
    for (int i = 0; i < warm_frames; ++i) world.step(frame_s);
    std::vector<double> ms;
    ms.reserve(measured_frames);
    for (int i = 0; i < measured_frames; ++i) {
        const auto t0 = Clock::now();
        world.step(frame_s);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (gm != GameManager::instance.get() || gm->EndStarted) state.SkipWithError("the hunt ended");
    double total = 0;
    for (double m : ms) total += m;
    state.counters["mean_ms"] = total / ms.size();
    int active = 0;
    for (const auto& obj : world.objects())
        if (obj->active_in_hierarchy() && obj->parent() && obj->parent()->name() == "Stage2") ++active;
    state.counters["animals_active"] = active;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

std::map<int, double> empty_stage_ms;  // fixed cost of the hunt, measured once a run

void BM_HerdFrame(benchmark::State& state) {
    const int animals = static_cast<int>(state.range(0));
    double median = 0;
    for (auto _ : state) {
        if (!empty_stage_ms.count(0)) empty_stage_ms[0] = median_frame_ms(0, state);
        median = median_frame_ms(animals, state);
    }
    state.counters["median_ms"] = median;
    state.counters["empty_stage_ms"] = empty_stage_ms[0];
    if (animals > 0) state.counters["per_animal_us"] = (median - empty_stage_ms[0]) * 1000.0 / animals;
    state.SetLabel(std::to_string(animals) + " animals");
}
BENCHMARK(BM_HerdFrame)->Arg(6)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
