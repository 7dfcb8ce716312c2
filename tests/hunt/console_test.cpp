// A hunt driven from the headless runner's console, by the names scenes and checks use.

#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "hunt/HuntFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct HuntConsoleTest : testing::Test {
    HuntConsoleTest() : session(options()), console(session.world(), session.prefs(), out) {
        auto& r = TypeRegistry::global();
        r.add<StandInPlayer>();
        r.add<StandInDino>();
        r.add<StandInBeast>();
        session.content().add_template_text("Ragdoll", R"({"name": "Ragdoll"})");
        session.content().add_scene_text("Menu", HuntFixture::menu_scene());
        StageSpec stage;
        stage.kills = 2;
        stage.failed = 25;
        session.content().add_scene_text("Jungle", HuntFixture::hunt_scene(stage));
    }
    // Static because the constructor calls it in its initialiser list, before session exists.
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        return o;
    }
    // Empties out first, so the returned text holds the output of these lines alone.
    std::string run(const std::string& lines) {
        out.str("");
        std::istringstream in(lines);
        console.run(in, true);
        return out.str();
    }
    // Members are built in this order and destroyed in reverse. The console is constructed from
    // the session's world and prefs and from out, so it has to stay below them.
    LogCapture log;
    std::ostringstream out;
    Session session;
    Console console;
};

TEST_F(HuntConsoleTest, ACountdownRunOutFromTheConsole) {
    std::string printed = run(
        "pref set-int CurrentEnvIndex 1\n"
        "pref set-int ForestEnvLevel 2\n"
        "load Menu\n"
        "call #LevelOrganizer SetCurrentMissionState 2\n"
        "load Jungle\n"
        "step 1\n"
        "get #GameManager.TotalAnimal\n"
        "get GameManager::Timer\n"
        "active /Stages/2\n"
        "call #GameManager ObjectivePanelOff\n"
        "call /Dino1 Kill 2\n"
        "step 1\n"
        "get #GameManager.AnimalKilled\n"
        "set GameManager::Timer 0.4\n"
        "step 30\n"
        "get #GameManager.PDeath\n"
        "step-seconds 3.1\n"
        "active /UI/GameOverPanel\n"
        "pref get Cash\n"
        "get #GameManager.EndStarted\n"
        "time-scale\n");
    // The commands that load, call, set or step print nothing here, so an extra line from one of
    // them fails the comparison too.
    EXPECT_EQ(printed,
              "#GameManager.TotalAnimal = 2\n"
              "GameManager::Timer = 200\n"
              "/Stages/2 active = true\n"
              "#GameManager.AnimalKilled = 1\n"
              "#GameManager.PDeath = true\n"
              "/UI/GameOverPanel active = true\n"
              "pref Cash = 25\n"
              "#GameManager.EndStarted = true\n"
              "time-scale = 0\n");
}

}  // namespace
