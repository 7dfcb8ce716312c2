#pragma once
// The game's own scenes and templates from content/, driven by console scripts the way
// the headless runner runs them: the menu, the armory, a hunt scene and back. The store
// lives in memory; frames are 1/60 s unless a test asks for longer ones.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/AdsCommands.h"
#include "app/commands/AudioCommands.h"
#include "app/commands/InputCommands.h"
#include "app/commands/PhysicsCommands.h"
#include "app/commands/ShooterCommands.h"
#include "app/commands/UiCommands.h"
#include "engine/core/Log.h"
#include "game/armory/HandelTextFile.h"
#include "game/hunt/GameManager.h"

namespace fh::test {

struct RoadFixture : testing::Test {
    RoadFixture() : session(options()), console(session.world(), session.prefs(), out) {
        add_ui_commands(console);
        add_input_commands(console, session.input());
        add_physics_commands(console, session.physics());
        add_shooter_commands(console);
        add_ads_commands(console, session);
        add_audio_commands(console);
    }

    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        o.seed = 7;
        return o;
    }

    // Runs console lines; every one must be accepted. Returns what they printed.
    std::string run(const std::string& lines) {
        out.str("");
        std::istringstream in(lines);
        const int code = console.run(in, true);
        EXPECT_EQ(code, 0) << "a command was refused:\n" << out.str();
        return out.str();
    }
    // The value a query prints: "get X" gives what follows "X = ".
    std::string value(const std::string& what) {
        const bool command = what.rfind("pref ", 0) == 0 || what == "time-scale";
        const std::string printed = run((command ? what : "get " + what) + "\n");
        const size_t at = printed.rfind(" = ");
        return at == std::string::npos ? printed : printed.substr(at + 3, printed.find('\n', at) - at - 3);
    }
    int number(const std::string& what) { return std::stoi(value(what)); }
    bool shown(const std::string& path) { return run("active " + path + "\n").find("= true") != std::string::npos; }

    // From the menu's first screen into the hunt of the environment's stored stage, with
    // the objective panel closed: the road a player takes.
    void hunt(const std::string& env_button, const std::string& progress_key = "", int stage = 1) {
        if (!progress_key.empty()) run("pref set-int " + progress_key + " " + std::to_string(stage) + "\n");
        run("load Menu\n"
            "step 2\n"
            "click /Canvas/Menupanel/Play\n"
            "step 2\n"
            "click /Canvas/LevelSelectionPanel/Environments/" + env_button + "\n"
            "step 2\n"
            "click /Canvas/LevelSelectionPanel/Start\n"
            "step 3\n");
        ASSERT_TRUE(shown("/Hunt/UI/ObjectivePanel"));
        run("click /Hunt/UI/ObjectivePanel/Start\n"
            "step 2\n");
    }
    void mountain(int stage = 1) { hunt("MountainEnvernment", "MountainEnvLevel", stage); }

    // Fields of the catalogue as the menu reads it: line, then field (level).
    static int catalogue(int line, int level) {
        std::ifstream in(default_content_dir() + "/guns.txt");
        std::string text;
        for (int i = 0; i <= line && std::getline(in, text); ++i) {
        }
        std::stringstream fields(text);
        std::string field;
        for (int i = 0; i <= level && std::getline(fields, field, ','); ++i) {
        }
        return std::stoi(field);
    }

    LogCapture log;  // the game's log lines stay out of the test output
    std::ostringstream out;
    Session session;
    Console console;
};

}  // namespace fh::test
