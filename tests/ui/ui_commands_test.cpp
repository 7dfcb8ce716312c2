/*
 * Feeds lines of text to the console and checks both what it prints and what the scene's receivers
 * write to the journal. Clicks and drags name their object by path and need no canvas, while rect,
 * safe-area and touch work on a placed layout and have a fixture of their own. The console's line
 * count runs on from one call to the next within a test, so the line numbers in expected errors
 * depend on all the lines fed before.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/InputCommands.h"
#include "app/commands/UiCommands.h"
#include "engine/core/Log.h"
#include "ui/UiTestScripts.h"

using namespace fh;
using namespace fh::test;

namespace {

struct UiCommandTest : testing::Test {
    // The console is built from the session's world and prefs and the output stream, so it is
    // declared after them. Receiver is registered here, before SetUp loads a scene that uses it.
    UiCommandTest() : session(options()), console(session.world(), session.prefs(), out) {
        TypeRegistry::global().add<Receiver>();
        add_ui_commands(console);
        // The journal is shared by all tests in the process, so lines left by an earlier one are
        // dropped first.
        ui_journal().clear();
    }
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        return o;
    }
    void SetUp() override {
        // Canvas is a plain object here without a Canvas component, which shows that these
        // commands go by path and not by place.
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
        // Emptied first, so the returned text belongs to this call alone.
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

// A click can run all its bindings, run some of them, or be refused. Only a refusal is an error; a
// partial run reports both counts.
TEST_F(UiCommandTest, ClickRunsTheBindingsOrSaysWhyNot) {
    EXPECT_EQ(run("click /Canvas/Play\n"), "click /Canvas/Play: 2 bindings ran\n");
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Manager.Say go", "Manager.Add 2"}));
    ui_journal().clear();
    EXPECT_EQ(run("click /Canvas/Locked\n"),
              "error (line 2): click /Canvas/Locked: refused, the button is not interactable\n");
    EXPECT_EQ(run("click /Canvas/Label\n"), "error (line 3): click /Canvas/Label: no Button there\n");
    EXPECT_EQ(run("click /Canvas/Nowhere\n"), "error (line 4): no object at /Canvas/Nowhere\n");
    // Receiver has no operation called Nothing, so that binding is skipped while Ping before it
    // still runs.
    EXPECT_EQ(run("click /Canvas/Broken\n"), "click /Canvas/Broken: 1 binding ran, 1 skipped (see the log)\n");
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Manager.Ping"}));
    // Play itself stays active. Turning off its parent is enough to have the click refused.
    EXPECT_EQ(run("active /Canvas false\nclick /Canvas/Play\n"),
              "/Canvas active = false\n"
              "error (line 7): click /Canvas/Play: refused, the button is inactive or disabled\n");
}

// One drag can be in progress at a time. It has to be opened with begin, and move must then name
// the same object.
TEST_F(UiCommandTest, DragDeliversBeginMoveEndAndRefusesOutOfOrder) {
    EXPECT_EQ(run("drag /Canvas/Knob begin 100\n"
                  "drag /Canvas/Knob move 130.5\n"
                  "drag /Canvas/Knob end 130.5\n"),
              "");
    // The difference is taken from the previous position: 130.5 - 100 = 30.5.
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

namespace {

// A menu on a canvas: a button by position, one under a closed group.
struct UiByPositionTest : UiCommandTest {
    // Replaces the base SetUp without calling it, so the scene named Menu is not added here. The
    // touch and step lines need the input commands, which the base fixture does not install.
    void SetUp() override {
        add_input_commands(console, session.input());
        session.content().add_scene_text("Placed", R"({"objects": [
          {"name": "Manager", "components": [{"type": "Receiver"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [
              {"type": "ScreenRect", "anchor_min": [0.5, 0], "anchor_max": [0.5, 0], "pivot": [0.5, 0],
               "offset_min": [0, 100], "size": [300, 120]},
              {"type": "Button", "click_targets": ["/Manager"], "click_ops": ["Say"], "click_args": ["play"]}],
             "children": [{"name": "Label"}]},
            {"name": "Hud", "components": [{"type": "CanvasGroup", "interactable": false}], "children": [
              {"name": "Fire", "components": [
                {"type": "ScreenRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0], "size": [200, 200]},
                {"type": "Button", "click_targets": ["/Manager"], "click_ops": ["Ping"]}]}]}]}]})");
        ASSERT_TRUE(session.world().load_scene_now("Placed"));
    }
};

}  // namespace

TEST_F(UiByPositionTest, RectPrintsTheResolvedScreenRectAtTheRunsScreenSize) {
    // Play is anchored at the middle of the bottom edge with its pivot there too: x = 640 - 300 /
    // 2 = 490. Label has no ScreenRect and reports its parent's rectangle.
    EXPECT_EQ(run("rect /Canvas/Play\nrect /Canvas/Play/Label\n"),
              "/Canvas/Play rect = (490, 100, 300, 120)\n/Canvas/Play/Label rect = (490, 100, 300, 120)\n");
    session.set_screen_size(2340, 1080);
    // The scale is now 1.5, so the width is 450 and x = 1170 - 225 = 945.
    EXPECT_EQ(run("rect /Canvas/Play\n"), "/Canvas/Play rect = (945, 150, 450, 180)\n");
    // A phone's notch on the left and its rounded corners: the canvas keeps clear of them.
    EXPECT_EQ(run("safe-area 90 30 20 0\nrect /Canvas/Play\nsafe-area 0 0 -1 0\n"),
              "/Canvas/Play rect = (975, 170, 450, 180)\nerror (line 6): safe-area: an inset of -1 is refused\n");
    EXPECT_EQ(run("rect /Manager\nrect /Nowhere\nrect\n"),
              "error (line 7): rect /Manager: not under a canvas\n"
              "error (line 8): no object at /Nowhere\n"
              "error (line 9): usage: rect PATH\n");
}

TEST_F(UiByPositionTest, ATouchAtAButtonsCentrePressesItAsClickDoes) {
    // The point is the button's centre, (490 + 150, 100 + 60). The touch lines only queue events;
    // each step after them lets a frame deliver them.
    EXPECT_EQ(run("touch 640 160 begin\nstep\ntouch 640 160 end\nstep\n"), "");
    EXPECT_EQ(ui_journal(), std::vector<std::string>{"Manager.Say play"});
    // Under a group that is not interactable no road presses it.
    ui_journal().clear();
    // (1180, 100) is the centre of Fire. The touch passes without a message because it simply
    // finds no button to press, while the click names Fire and so has to give a reason.
    EXPECT_EQ(run("touch 1180 100 begin\nstep\ntouch 1180 100 end\nstep\nclick /Canvas/Hud/Fire\n"),
              "error (line 9): click /Canvas/Hud/Fire: refused, a canvas group over it is not interactable\n");
    EXPECT_TRUE(ui_journal().empty());
}
