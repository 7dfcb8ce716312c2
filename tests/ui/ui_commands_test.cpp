#include <gtest/gtest.h>

#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/UiCommands.h"
#include "engine/core/Log.h"
#include "ui/UiTestScripts.h"

using namespace fh;
using namespace fh::test;

namespace {

struct UiCommandTest : testing::Test {
    UiCommandTest() : session(options()), console(session.world(), session.prefs(), out) {
        TypeRegistry::global().add<Receiver>();
        add_ui_commands(console);
        ui_journal().clear();
    }
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        return o;
    }
    void SetUp() override {
        session.content().add_scene_text("Menu", R"({"objects": [
          {"name": "Manager", "components": [{"type": "Receiver"}]},
          {"name": "Canvas", "children": [
            {"name": "Play", "components": [{"type": "Button",
              "click_targets": ["/Manager", "/Manager"], "click_ops": ["Say", "Add"], "click_args": ["go", "2"]}]},
            {"name": "Locked", "components": [{"type": "Button", "interactable": false,
              "click_targets": ["/Manager"], "click_ops": ["Ping"]}]},
            {"name": "Broken", "components": [{"type": "Button",
              "click_targets": ["/Manager", "/Manager"], "click_ops": ["Ping", "Nothing"]}]},
            {"name": "Knob", "components": [{"type": "Receiver"}]},
            {"name": "Label"}]}]})");
        ASSERT_TRUE(session.world().load_scene_now("Menu"));
    }
    std::string run(const std::string& lines) {
        out.str("");
        std::istringstream in(lines);
        console.run(in, false);
        return out.str();
    }
    LogCapture log;
    std::ostringstream out;
    Session session;
    Console console;
};

}  // namespace

TEST_F(UiCommandTest, ClickRunsTheBindingsOrSaysWhyNot) {
    EXPECT_EQ(run("click /Canvas/Play\n"), "click /Canvas/Play: 2 bindings ran\n");
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Manager.Say go", "Manager.Add 2"}));
    ui_journal().clear();
    EXPECT_EQ(run("click /Canvas/Locked\n"),
              "error (line 2): click /Canvas/Locked: refused, the button is not interactable\n");
    EXPECT_EQ(run("click /Canvas/Label\n"), "error (line 3): click /Canvas/Label: no Button there\n");
    EXPECT_EQ(run("click /Canvas/Nowhere\n"), "error (line 4): no object at /Canvas/Nowhere\n");
    EXPECT_EQ(run("click /Canvas/Broken\n"), "click /Canvas/Broken: 1 binding ran, 1 skipped (see the log)\n");
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Manager.Ping"}));
    EXPECT_EQ(run("active /Canvas false\nclick /Canvas/Play\n"),
              "/Canvas active = false\n"
              "error (line 7): click /Canvas/Play: refused, the button is inactive or disabled\n");
}

TEST_F(UiCommandTest, DragDeliversBeginMoveEndAndRefusesOutOfOrder) {
    EXPECT_EQ(run("drag /Canvas/Knob begin 100\n"
                  "drag /Canvas/Knob move 130.5\n"
                  "drag /Canvas/Knob end 130.5\n"),
              "");
    EXPECT_EQ(ui_journal(),
              (std::vector<std::string>{"Knob.begin 100", "Knob.drag 130.5 by 30.5", "Knob.end 130.5"}));
    std::string printed = run(
        "drag /Canvas/Knob move 1\n"
        "drag /Canvas/Label begin 1\n"
        "drag /Canvas/Knob begin 1\n"
        "drag /Manager move 2\n"
        "drag /Canvas/Knob sideways 2\n"
        "drag /Canvas/Knob end high\n");
    EXPECT_EQ(printed,
              "error (line 4): drag /Canvas/Knob move: no drag in progress\n"
              "error (line 5): drag /Canvas/Label begin: nothing on /Canvas/Label or its parents receives drags\n"
              "error (line 7): drag /Manager move: the drag in progress is of /Canvas/Knob\n"
              "error (line 8): usage: drag PATH begin|move|end Y\n"
              "error (line 9): expected a number, got high\n");
}
