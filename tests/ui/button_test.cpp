/*
 * Loads small scenes whose buttons carry three parallel lists (targets, operations and text
 * arguments), clicks them, and compares the shared journal and the returned counts with what the
 * lists ask for. Broken bindings show up at two moments: when the button is enabled during
 * loading, and again when a click skips them. Log captures are therefore created before the scene
 * is loaded.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "ui/UiFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

using ButtonTest = UiFixture;

// A manager and a panel with receivers, and a play button bound to both.
const char* menu_scene = R"({"objects": [
  {"name": "Manager", "components": [{"type": "Receiver"}]},
  {"name": "Canvas", "children": [
    {"name": "Panel", "components": [{"type": "Receiver"}]},
    {"name": "Play", "components": [{"type": "Button",
      "click_targets": ["/Manager", "/Canvas/Panel", "/Manager", "/Canvas/Panel", "/Manager", "/Manager"],
      "click_ops":     ["Add", "Say", "Pick", "Ping", "Toggle", "Scale"],
      "click_args":    ["3", "hello there", "/Canvas/Panel", "", "true", "0.5"]}]}]}]})";

}  // namespace

TEST_F(ButtonTest, ClickRunsAuthoredBindingsInOrderOnOtherObjects) {
    ASSERT_EQ(load(menu_scene), "");
    Button& play = at<Button>("/Canvas/Play");
    Button::ClickResult r = play.click();
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.ran, 6);
    EXPECT_EQ(r.skipped, 0);
    // The targets alternate between two objects, so running the bindings grouped by target would
    // fail here. Each text argument is converted to the operation's parameter type: "3" to an int,
    // "/Canvas/Panel" to the object at that path.
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Manager.Add 3", "Panel.Say hello there",
                                                      "Manager.Pick /Canvas/Panel", "Panel.Ping", "Manager.Toggle true",
                                                      "Manager.Scale 0.5"}));
    // Each click runs them all again.
    ui_journal().clear();
    play.click();
    EXPECT_EQ(ui_journal().size(), 6u);
}

TEST_F(ButtonTest, BindingsReachInactiveTargetsAndEmptyArgumentsReadAsEmpty) {
    // Four bindings share two arguments, so Say and Toggle have none at all and must behave as if
    // given "". Empty text becomes 0, no object, an empty string and false.
    ASSERT_EQ(load(R"({"objects": [
      {"name": "Hidden", "active": false, "components": [{"type": "Receiver"}]},
      {"name": "B", "components": [{"type": "Button",
        "click_targets": ["/Hidden", "/Hidden", "/Hidden", "/Hidden"],
        "click_ops": ["Add", "Pick", "Say", "Toggle"], "click_args": ["", ""]}]}]})"),
              "");
    at<Button>("/B").click();
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Hidden.Add 0", "Hidden.Pick none", "Hidden.Say ", "Hidden.Toggle false"}));
}

TEST_F(ButtonTest, IgnoresClicksUnlessInteractableEnabledAndActive) {
    ASSERT_EQ(load(menu_scene), "");
    Button& play = at<Button>("/Canvas/Play");
    // Each blocking state is undone before the next is set, so every refusal has a single cause.
    play.interactable = false;
    EXPECT_FALSE(play.click().accepted);
    play.interactable = true;
    play.set_enabled(false);
    EXPECT_FALSE(play.click().accepted);
    play.set_enabled(true);
    // Deactivates the parent, not the button: being active depends on the ancestors as well.
    world.find_path("/Canvas")->set_active(false);
    EXPECT_FALSE(play.click().accepted);
    EXPECT_TRUE(ui_journal().empty());
    world.find_path("/Canvas")->set_active(true);
    EXPECT_EQ(play.click().ran, 6);
}

TEST_F(ButtonTest, BindingsThatCannotRunAreSkippedAndTheRestRun) {
    LogCapture log;
    // Five of the seven bindings fail: 0 names an unknown operation, 1 has text for an int, 2
    // loses its target later, 3 passes an argument to Ping, and 4 names a missing object. Only 5
    // and 6 run, which gives ran 2 and skipped 5.
    ASSERT_EQ(load(R"({"objects": [
      {"name": "Manager", "components": [{"type": "Receiver"}]},
      {"name": "Doomed", "components": [{"type": "Receiver"}]},
      {"name": "B", "components": [{"type": "Button",
        "click_targets": ["/Manager", "/Manager", "/Doomed", "/Manager", "/Manager", "/Manager", "/Manager"],
        "click_ops":     ["Fly", "Add", "Ping", "Ping", "Pick", "Add", "Ping"],
        "click_args":    ["", "lots", "", "loud", "/Nowhere", "7"]}]}]})"),
              "");
    // Checked when the button is enabled, before any click.
    EXPECT_TRUE(log.contains("/B: Button: binding 0: nothing on /Manager has the operation Fly"));
    EXPECT_TRUE(log.contains("/B: Button: binding 1: expected an integer, got \"lots\""));
    EXPECT_TRUE(log.contains("/B: Button: binding 3: the operation takes no argument, got \"loud\""));
    EXPECT_TRUE(log.contains("/B: Button: binding 4: no object at /Nowhere"));
    // Drops the messages from loading, so the one checked below must come from the click.
    log.clear();
    // Doomed still existed while the scene was loading, so binding 2 loses its target only now.
    // The click has to notice this and carry on with the rest.
    world.destroy_now(*world.find_path("/Doomed"));
    Button::ClickResult r = at<Button>("/B").click();
    EXPECT_EQ(r.ran, 2);
    EXPECT_EQ(r.skipped, 5);
    EXPECT_TRUE(log.contains("/B: Button: binding 2 skipped: no target object"));
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Manager.Add 7", "Manager.Ping"}));
}

TEST_F(ButtonTest, ListsOfDifferentLengthsAreReportedAndSkippedNotRead) {
    LogCapture log;
    ASSERT_EQ(load(R"({"objects": [
      {"name": "M", "components": [{"type": "Receiver"}]},
      {"name": "B", "components": [{"type": "Button",
        "click_targets": ["/M", "/M", "/M"], "click_ops": ["Ping"], "click_args": ["", "", "", "", ""]}]}]})"),
              "");
    // Three targets and one operation leave one complete binding. The other two count as skipped,
    // and the surplus arguments are reported without adding to the count.
    EXPECT_TRUE(log.contains("/B: Button: 3 click_targets but 1 click_ops"));
    EXPECT_TRUE(log.contains("/B: Button: 5 click_args for 3 bindings"));
    Button::ClickResult r = at<Button>("/B").click();
    EXPECT_EQ(r.ran, 1);
    EXPECT_EQ(r.skipped, 2);
}

TEST_F(ButtonTest, BindingsAddedFromCodeLineUpWithAuthoredOnes) {
    ASSERT_EQ(load(R"({"objects": [
      {"name": "M", "components": [{"type": "Receiver"}]},
      {"name": "B", "components": [{"type": "Button", "click_targets": ["/M"], "click_ops": ["Add"]}]}]})"),
              "");
    Button& b = at<Button>("/B");
    // The authored binding has no click_args entry. The new argument must still land at index 1;
    // at index 0, "added" would go to Add, and Say would get nothing.
    b.add_binding(world.find_path("/M"), "Say", "added");
    b.click();
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"M.Add 0", "M.Say added"}));
}
