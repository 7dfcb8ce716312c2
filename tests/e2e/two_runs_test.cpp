// Two runs of the game one after the other in one process, as a balance run makes them:
// each run stands on its own session, and the second starts as a fresh process would,
// whatever the first left in the scripts' statics.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/InputCommands.h"
#include "app/commands/UiCommands.h"
#include "engine/core/Log.h"
#include "game/hunt/GameManager.h"

using namespace fh;

namespace {

// One run of the game: a session and its console, the store in memory.
struct GameRun {
    GameRun() : session(options()), console(session.world(), session.prefs(), out) {
        add_ui_commands(console);
        add_input_commands(console, session.input());
    }
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        o.seed = 7;
        return o;
    }
    std::string run(const std::string& lines) {
        out.str("");
        std::istringstream in(lines);
        EXPECT_EQ(console.run(in, true), 0) << "a command was refused:\n" << out.str();
        return out.str();
    }
    bool shown(const std::string& path) { return run("active " + path + "\n").find("= true") != std::string::npos; }

    std::ostringstream out;
    Session session;
    Console console;
};

TEST(TwoRuns, TheSecondRunStartsFromTheStaticsOfAFreshProcess) {
    LogCapture log;  // the game's log lines stay out of the test output
    {
        GameRun first;
        first.run("pref set-int CurrentEnvIndex 0\nload Mountain\nstep 2\ncall #GameManager ObjectivePanelOff\nstep 2\n"
                  "call #GameManager Next\nstep 5\n");
        ASSERT_TRUE(first.shown("/Canvas/LevelSelectionPanel")) << "Next opens the menu on stage selection";
        ASSERT_TRUE(GameManager::LvlSellectionCheck);
    }
    GameRun second;
    second.run("load Menu\nstep 2\n");
    EXPECT_TRUE(second.shown("/Canvas/Menupanel")) << "a new run opens on the main menu";
    EXPECT_FALSE(second.shown("/Canvas/LevelSelectionPanel"));
}

}  // namespace
