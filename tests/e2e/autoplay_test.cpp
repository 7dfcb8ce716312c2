// The autoplay bot's transcript names why a hunt was lost, and the bot restarts the
// stage: each loss is brought about in the real Mountain scene while the bot plays. And
// the bot wins every stage of each environment in turn.

#include <functional>
#include <sstream>

#include "app/Autoplay.h"
#include "app/Session.h"
#include "e2e/RoadFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

using namespace fh;
using namespace fh::test;

namespace {

struct Loss {
    const char* name;
    int stage;
    const char* cause;
    std::function<void(World&)> bring_about;  // run once, when the hunt is under way
};

void call(World& w, const std::string& path, const char* op, float arg) {
    SceneObject* o = w.find_path(path);
    ASSERT_TRUE(o) << path;
    o->call(op, arg);
}

const Loss losses[] = {
    {"Countdown", 1, "countdown", [](World&) { GameManager::Timer = 0.2f; }},
    {"Death", 1, "death", [](World& w) { call(w, "/Player", "ApplyDamage", 500); }},
    {"KillTrigger", 3, "kill trigger",
     [](World& w) { w.find_path("/Stages/Stage3/Raider")->transform().set_position({0, 1, -100}); }},
    {"MissingShotKind", 2, "missing shot kind",
     [](World& w) {
         for (const char* r : {"Raptor1", "Raptor2", "Raptor3", "Raptor4"})
             call(w, std::string("/Stages/Stage2/") + r, "HedDeath", 500);
     }},
};

struct AutoplayLoss : RoadFixture, testing::WithParamInterface<Loss> {};

TEST_P(AutoplayLoss, TheTranscriptGivesTheCauseAndTheBotPlaysTheStageAgain) {
    const Loss& loss = GetParam();
    session.prefs().set_int("MountainEnvLevel", loss.stage);
    AutoplayOptions options;
    options.env = 0;
    options.hunts = 2;
    options.shop = false;
    std::ostringstream transcript;
    Autoplay bot(session, options, transcript);
    World& world = session.world();
    ASSERT_TRUE(world.load_scene_now("Menu"));

    bool done = false;
    for (int frame = 0; frame < 60 * 120 && !bot.done() && !bot.failed(); ++frame) {
        bot.before_frame();
        world.step(1.0f / 60);
        GameManager* gm = GameManager::instance.get();
        const bool running = gm && gm->GamePanel && gm->GamePanel->active_in_hierarchy() && gm->ObjectivePanel &&
                             !gm->ObjectivePanel->active_self();
        if (running && !done && bot.hunts_played() == 0) {
            loss.bring_about(world);
            done = true;
        }
        if (bot.hunts_played() == 1 && transcript.str().find("hunt 2:") != std::string::npos) break;
    }
    const std::string t = transcript.str();
    ASSERT_FALSE(bot.failed()) << t;
    EXPECT_NE(t.find("  result: lost by " + std::string(loss.cause) + " after"), std::string::npos) << t;
    EXPECT_EQ(t.find("result: won"), std::string::npos) << t;
    const std::string stage = "Mountain stage " + std::to_string(loss.stage);
    EXPECT_NE(t.find("hunt 1: " + stage), std::string::npos) << t;
    EXPECT_NE(t.find("hunt 2: " + stage), std::string::npos) << "Restart plays the same stage: " << t;
}

INSTANTIATE_TEST_SUITE_P(Mountain, AutoplayLoss, testing::ValuesIn(losses),
                         [](const auto& info) { return std::string(info.param.name); });


// The bot's run through all eight stages of an environment from a fresh store, as
// `play --headless --autoplay --env E --hunts 8 --seed S` plays it: every stage is won
// (as it was before routes were kept while their targets stand still, and before the
// contacts nobody hears were dropped).
struct EightStages {
    int env;
    const char* name;
    std::uint64_t seed;
};
const EightStages eight_stage_runs[] = {{0, "Mountain", 1}, {0, "Mountain", 7}, {1, "Forest", 1},
                                        {1, "Forest", 7},   {2, "Island", 1},   {2, "Island", 7}};

struct AutoplayEightStages : testing::TestWithParam<EightStages> {};

TEST_P(AutoplayEightStages, EveryStageIsWonInTurn) {
    const EightStages& run = GetParam();
    set_log_quiet(true);
    SessionOptions o;
    o.memory_prefs = true;
    o.seed = run.seed;
    Session session(o);
    AutoplayOptions options;
    options.env = run.env;
    options.hunts = 8;
    std::ostringstream transcript;
    Autoplay bot(session, options, transcript);
    ASSERT_EQ(bot.run(), 0) << transcript.str();
    set_log_quiet(false);
    const std::string t = transcript.str();
    const std::string scene = run.env == 1 ? "Forest" : run.name;
    for (int stage = 1; stage <= 8; ++stage) {
        const std::string hunt = "hunt " + std::to_string(stage) + ": " + scene + " stage " + std::to_string(stage) + " ";
        const size_t at = t.find(hunt);
        ASSERT_NE(at, std::string::npos) << hunt << "\n" << t;
        const size_t result = t.find("  result: ", at);
        ASSERT_NE(result, std::string::npos) << t;
        EXPECT_EQ(t.compare(result, 16, "  result: won af"), 0) << hunt << "\n" << t;
    }
    EXPECT_EQ(t.find("result: lost"), std::string::npos) << t;
}

INSTANTIATE_TEST_SUITE_P(Environments, AutoplayEightStages, testing::ValuesIn(eight_stage_runs),
                         [](const auto& info) {
                             return std::string(info.param.name) + "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
