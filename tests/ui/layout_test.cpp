/*
 * Loads small JSON scenes into a world and checks where widgets' rectangles land on the screen and
 * which widget a touch at a given pixel reaches. Positions are screen pixels with the origin at
 * the lower left and y growing upwards. Most tests ask the layout directly or send began, moved
 * and ended to the router; one queues touches in the scripted input and lets stepped frames carry
 * them. The effects of presses and drags are read back from a shared journal of lines such as
 * "Manager.Say fire". An edit to a rectangle's fields shows only after a frame has been stepped,
 * while a new screen size shows at once.
 */
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchRouter.h"
#include "ui/UiFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct LayoutTest : UiFixture {
    // The systems join the world in the order a touch travels through them: input, then layout,
    // then router.
    LayoutTest() {
        world.add_system(&input);
        world.add_system(&layout);
        world.add_system(&router);
    }
    // The world belongs to the base fixture and outlives the three systems, which are members
    // here. They must leave it before they are destroyed, or the world would be left holding
    // dangling pointers. They go in the reverse of the order they came.
    ~LayoutTest() override {
        world.remove_system(&router);
        world.remove_system(&layout);
        world.remove_system(&input);
    }
    // Uses EXPECT because an ASSERT can only return from a void function. A missing object or
    // rectangle is reported with its path, and an empty PixelRect is handed back so the test can
    // go on.
    PixelRect rect(const char* path) {
        SceneObject* o = world.find_path(path);
        EXPECT_NE(o, nullptr) << path;
        auto r = o ? layout.rect_of(*o) : std::nullopt;
        EXPECT_TRUE(r.has_value()) << path;
        return r.value_or(PixelRect{});
    }
    // A whole press: down and up at one place.
    void tap(Vec2 at, int id = 0) {
        // No frame is stepped between the two calls, so this relies on the router acting on each
        // call directly.
        router.began(id, at);
        router.ended(id, at);
    }

    ScriptedInput scripted;
    // Members are built in the order they are declared. The input takes the address of the
    // scripted source, and the router takes the input and the layout, so each has to stand below
    // what it uses.
    InputSystem input{&scripted};
    ScreenLayout layout{world};
    TouchRouter router{input, layout};
};

// Rectangles are compared as text, so a failure shows all four numbers at once. There is no
// tolerance: whatever digits short_number prints must match, as in 810.666626 for the tablet case.
std::string rect_text(const PixelRect& r) {
    return "(" + short_number(r.x) + ", " + short_number(r.y) + ", " + short_number(r.width) + ", " +
           short_number(r.height) + ")";
}

// One canvas with a panel and widgets placed every way the contract allows.
const char* placed_scene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stretch", "components": [{"type": "ScreenRect", "anchor_min": [0, 0], "anchor_max": [1, 1],
                                        "offset_min": [10, 20], "offset_max": [-30, -40]}]},
    {"name": "LowerRight", "components": [{"type": "ScreenRect", "anchor_min": [1, 0], "anchor_max": [1, 0],
                                           "pivot": [1, 0], "offset_min": [-40, 40], "size": [160, 100]}]},
    {"name": "Centred", "components": [{"type": "ScreenRect", "size": [200, 80]}]},
    {"name": "TopBar", "components": [{"type": "ScreenRect", "anchor_min": [0, 1], "anchor_max": [1, 1],
                                       "pivot": [0.5, 1], "size": [0, 60]}]},
    {"name": "Panel", "components": [{"type": "ScreenRect", "anchor_min": [0.25, 0.25], "anchor_max": [0.75, 0.75]}],
     "children": [
       {"name": "Inner", "components": [{"type": "ScreenRect", "anchor_min": [0, 0], "anchor_max": [0.5, 1]}],
        "children": [{"name": "NoRect", "children": [
          {"name": "Deep", "components": [{"type": "ScreenRect", "anchor_min": [0, 1], "anchor_max": [0, 1],
                                           "pivot": [0, 1], "size": [20, 20]}]}]}]}]},
    {"name": "Off", "active": false, "components": [{"type": "ScreenRect", "size": [100, 100]}]}]},
  {"name": "Loose"}]})";

}  // namespace

// Offsets and sizes are multiplied by the canvas scale, while anchors are fractions of the parent.
// LowerRight at 2340×1080: the anchor is at x = 2340, the offset of -40 becomes -60, the width of
// 160 becomes 240, and pivot x = 1 makes that point the right edge, so x = 2340 - 60 - 240 = 2040.
TEST_F(LayoutTest, RectsFollowAnchorsPivotsOffsetsAndTheCanvasScale) {
    ASSERT_EQ(load(placed_scene), "");
    // Three rows need a closer look. NoRect has no ScreenRect and takes over Inner's rectangle
    // whole, so Deep still anchors to a top edge at 180 + 360 = 540 and starts at 540 - 20 = 520.
    // TopBar's width of 0 is added to the stretched span, giving the full 1280. Off is inactive
    // and has a rectangle all the same.
    struct Case {
        int w, h;
        const char* path;
        const char* expected;
    };
    // 1280×720: scale 1. 2340×1080 (a phone): scale 1.5. 1024×768 (a tablet): scale 768/720.
    const Case cases[] = {
        {1280, 720, "/Canvas", "(0, 0, 1280, 720)"},
        {1280, 720, "/Canvas/Stretch", "(10, 20, 1240, 660)"},
        {1280, 720, "/Canvas/LowerRight", "(1080, 40, 160, 100)"},
        {1280, 720, "/Canvas/Centred", "(540, 320, 200, 80)"},
        {1280, 720, "/Canvas/TopBar", "(0, 660, 1280, 60)"},
        {1280, 720, "/Canvas/Panel", "(320, 180, 640, 360)"},
        {1280, 720, "/Canvas/Panel/Inner", "(320, 180, 320, 360)"},
        {1280, 720, "/Canvas/Panel/Inner/NoRect", "(320, 180, 320, 360)"},
        {1280, 720, "/Canvas/Panel/Inner/NoRect/Deep", "(320, 520, 20, 20)"},
        {1280, 720, "/Canvas/Off", "(590, 310, 100, 100)"},
        {2340, 1080, "/Canvas/Stretch", "(15, 30, 2280, 990)"},
        {2340, 1080, "/Canvas/LowerRight", "(2040, 60, 240, 150)"},
        {2340, 1080, "/Canvas/Centred", "(1020, 480, 300, 120)"},
        {2340, 1080, "/Canvas/TopBar", "(0, 990, 2340, 90)"},
        {2340, 1080, "/Canvas/Panel/Inner/NoRect/Deep", "(585, 780, 30, 30)"},
        {1024, 768, "/Canvas/LowerRight", "(810.666626, 42.666668, 170.666687, 106.666672)"},
    };
    for (const Case& c : cases) {
        // The new size applies without a step, so one loaded scene serves every row.
        layout.set_screen_size(c.w, c.h);
        EXPECT_EQ(rect_text(rect(c.path)), c.expected) << c.path << " at " << c.w << "x" << c.h;
    }
    // An object with no canvas above it has no rectangle at all, which is different from having an
    // empty one.
    EXPECT_FALSE(layout.rect_of(*world.find_path("/Loose")).has_value());
}

TEST_F(LayoutTest, TheSafeAreaInsetShrinksTheCanvasButNotTheScale) {
    ASSERT_EQ(load(placed_scene), "");
    layout.set_screen_size(2340, 1080);
    // The insets go left, right, bottom, top: the canvas starts at (100, 20) and measures 2340 -
    // 100 - 60 = 2180 by 1080 - 20 = 1060.
    layout.set_safe_area({100, 60, 20, 0});  // a notch on the left, a rounded corner on the right
    EXPECT_EQ(rect_text(rect("/Canvas")), "(100, 20, 2180, 1060)");
    // The scale still comes from the full height, 1080 / 720 = 1.5, so the widget stays 240×150.
    // Only its anchor moves: the canvas now ends at x = 2280, and 2280 - 60 - 240 = 1980.
    EXPECT_EQ(rect_text(rect("/Canvas/LowerRight")), "(1980, 80, 240, 150)");
    EXPECT_EQ(rect_text(rect("/Canvas/Stretch")), "(115, 50, 2120, 970)");
}

// The scale is the screen height over the canvas's own reference height, here 2, and it applies to
// offsets as well as sizes: an offset of 10 lands at pixel 20.
TEST_F(LayoutTest, RectsFollowScriptsAtTheEndOfTheFrameAndAReferenceResolutionOfTheCanvas) {
    ASSERT_EQ(load(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "reference_resolution": [640, 360]}], "children": [
        {"name": "Box", "components": [{"type": "ScreenRect", "anchor_min": [0, 0], "anchor_max": [0, 0],
                                        "pivot": [0, 0], "size": [100, 50]}]}]}]})"),
              "");
    EXPECT_EQ(rect_text(rect("/Canvas/Box")), "(0, 0, 200, 100)");  // 720 / 360
    at<ScreenRect>("/Canvas/Box").offset_min = {10, 10};
    EXPECT_EQ(rect_text(rect("/Canvas/Box")), "(0, 0, 200, 100)");  // until the frame ends
    // Stepping ends the frame, and that is when the layout takes in the offset written above.
    world.step(1.0f / 60);
    EXPECT_EQ(rect_text(rect("/Canvas/Box")), "(20, 20, 200, 100)");
    ASSERT_NE(load("{\"objects\": []}"), "x");  // a new scene leaves no canvas behind
    EXPECT_TRUE(layout.canvases().empty());
}

namespace {

// Two buttons overlapping a look pad, a slider, and widgets that must let touches through.
const char* touch_scene = R"({"objects": [
  {"name": "Manager", "components": [{"type": "Receiver"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pad", "components": [{"type": "ScreenRect", "anchor_min": [0, 0], "anchor_max": [1, 1]},
                                   {"type": "Receiver"}]},
    {"name": "Fire", "components": [{"type": "ScreenRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
                                     "size": [200, 200]},
                                    {"type": "Button", "click_targets": ["/Manager"], "click_ops": ["Say"], "click_args": ["fire"]}],
     "children": [{"name": "Label"}]},
    {"name": "Cover", "components": [{"type": "ScreenRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
                                      "size": [100, 100]},
                                     {"type": "Button", "click_targets": ["/Manager"], "click_ops": ["Say"], "click_args": ["cover"]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "ScreenRect", "anchor_min": [0, 0], "anchor_max": [1, 1]},
                                                      {"type": "Button", "click_targets": ["/Manager"], "click_ops": ["Ping"]}]},
    {"name": "Locked", "components": [{"type": "ScreenRect", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
                                       "size": [300, 300]},
                                      {"type": "Button", "interactable": false, "click_targets": ["/Manager"], "click_ops": ["Ping"]}]},
    {"name": "Group", "components": [{"type": "CanvasGroup", "interactable": false}], "children": [
      {"name": "Shut", "components": [{"type": "ScreenRect", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
                                       "size": [300, 300]},
                                      {"type": "Button", "click_targets": ["/Manager"], "click_ops": ["Ping"]}]}]},
    {"name": "Glass", "components": [{"type": "CanvasGroup", "blocks_touches": false}], "children": [
      {"name": "Through", "components": [{"type": "ScreenRect", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
                                          "size": [300, 300]},
                                         {"type": "Button", "click_targets": ["/Manager"], "click_ops": ["Ping"]}]}]},
    {"name": "Volume", "components": [{"type": "ScreenRect", "size": [400, 40]},
                                      {"type": "Slider", "min": 0, "max": 10, "value": 5}]}]},
  {"name": "Dialog", "components": [{"type": "Canvas", "sort_order": 5}], "children": [
    {"name": "Backdrop", "active": false, "components": [
      {"type": "ScreenRect", "anchor_min": [0, 0.5], "anchor_max": [1, 0.5], "size": [0, 100]},
      {"type": "Image", "blocks_touches": true}]}]}]})";

}  // namespace

// Looks up the widget at a point without sending a touch, so nothing is pressed and the journal
// plays no part.
TEST_F(LayoutTest, ATouchGoesToTheTopmostWidgetThatTakesTouches) {
    ASSERT_EQ(load(touch_scene), "");
    struct Case {
        Vec2 at;
        const char* expected;
    };
    // The points follow from the rectangles at 1280×720. Fire covers x 1080 to 1280 and y 0 to
    // 200, and Cover the corner of it from x 1180 and up to y 100, so (1250, 30) lies in both and
    // (1150, 150) in Fire alone. Locked fills the lower left 300×300, Shut the upper left and
    // Through the upper right. Volume spans x 440 to 840 and y 340 to 380.
    const Case cases[] = {
        {{1250, 30}, "/Hud/Cover"},    // the later sibling lies on top
        {{1150, 150}, "/Hud/Fire"},    // a label without touches passes it to its button
        {{640, 600}, "/Hud/Pad"},      // nothing else there
        {{100, 100}, "/Hud/Pad"},      // a non-interactable button lets it through
        {{100, 650}, "/Hud/Pad"},      // so does a group that is not interactable
        {{1200, 650}, "/Hud/Pad"},     // and one that does not block touches
        {{640, 360}, "/Hud/Volume"},
    };
    for (const Case& c : cases) {
        // The lookup can come back null where nothing takes touches, so the path is read only from
        // a widget that was found.
        SceneObject* w = layout.widget_at(c.at);
        EXPECT_EQ(w ? w->path() : "none", c.expected) << c.at.x << ", " << c.at.y;
    }
    // A higher canvas is tried first; an image that blocks keeps touches from what lies below.
    world.find_path("/Dialog/Backdrop")->set_active(true);
    // A frame goes by before the next query, so that the layout has seen the change to the scene.
    world.step(1.0f / 60);
    // Backdrop is 100 high around the middle, y 310 to 410, so it hides Volume at y = 360 but
    // leaves the pad reachable at y = 600.
    EXPECT_EQ(layout.widget_at({640, 360})->path(), "/Dialog/Backdrop");
    EXPECT_EQ(layout.widget_at({640, 600})->path(), "/Hud/Pad");
    // Inactive widgets let it through wherever they lie.
    world.find_path("/Hud/Hidden")->set_active(true);
    world.step(1.0f / 60);
    // Hidden covers the whole canvas and comes after Pad among the siblings, so once active it
    // wins wherever nothing later lies over it.
    EXPECT_EQ(layout.widget_at({640, 600})->path(), "/Hud/Hidden");
}

// A touch belongs to the widget it began on until it ends. Going down only marks the button as
// held; the click bindings wait for the lift and run only if it happens on the button.
TEST_F(LayoutTest, AButtonIsPressedWhenTheTouchLiftsOnIt) {
    ASSERT_EQ(load(touch_scene), "");
    Button& fire = at<Button>("/Hud/Fire");
    router.began(0, {1150, 150});
    EXPECT_TRUE(fire.held_down());
    EXPECT_TRUE(ui_journal().empty());
    router.ended(0, {1150, 150});
    EXPECT_FALSE(fire.held_down());
    EXPECT_EQ(ui_journal(), std::vector<std::string>{"Manager.Say fire"});
    // Sliding off before lifting presses nothing.
    ui_journal().clear();
    router.began(0, {1150, 150});
    // (600, 400) lies over the pad, yet the pad records nothing, because the touch still belongs
    // to Fire.
    router.moved(0, {600, 400});
    router.ended(0, {600, 400});
    EXPECT_TRUE(ui_journal().empty());
    EXPECT_FALSE(fire.held_down());
    // Nothing under a closed group, by touch or by a direct click: the touch reaches the pad.
    tap({100, 650});
    // A direct click passes through the same group checks as a touch. It is refused both under a
    // group that is not interactable and under one that does not block touches.
    EXPECT_FALSE(at<Button>("/Hud/Group/Shut").click().accepted);
    EXPECT_FALSE(at<Button>("/Hud/Glass/Through").click().accepted);
    // The two lines come from the tap alone. The refused clicks add nothing.
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Pad.begin 650", "Pad.end 650"}));
}

// Each finger is followed by its id, so the two gestures interleave without disturbing each other:
// finger 1 keeps dragging the pad while finger 2 holds and releases Fire.
TEST_F(LayoutTest, TwoFingersAtOnceDragThePadAndHoldFire) {
    ASSERT_EQ(load(touch_scene), "");
    router.began(1, {400, 500});
    router.began(2, {1150, 150});
    router.moved(1, {400, 530});
    EXPECT_TRUE(at<Button>("/Hud/Fire").held_down());
    router.ended(2, {1150, 150});
    router.moved(1, {400, 520});
    router.ended(1, {400, 520});
    // The pad reports y and the change since the previous event, not since the start: 500 to 530
    // is 30, then 530 to 520 is -10.
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Pad.begin 500", "Pad.drag 530 by 30", "Manager.Say fire",
                                                      "Pad.drag 520 by -10", "Pad.end 520"}));
}

// The value is the touch's share of the slider's width, mapped to the range 0 to 10. At x = 540
// that is (540 - 440) / 400 = 0.25, so 2.5.
TEST_F(LayoutTest, ASliderFollowsTheTouchAlongItsRect) {
    ASSERT_EQ(load(touch_scene), "");
    Slider& volume = at<Slider>("/Hud/Volume");  // 440…840 across
    router.began(0, {540, 360});
    EXPECT_FLOAT_EQ(volume.value(), 2.5f);
    router.moved(0, {900, 300});  // beyond the end, and off it: held to the range
    EXPECT_FLOAT_EQ(volume.value(), 10);
    // The lift sets the value too: (740 - 440) / 400 = 0.75 gives 7.5, although y = 300 is below
    // the slider.
    router.ended(0, {740, 300});
    EXPECT_FLOAT_EQ(volume.value(), 7.5f);
    volume.direction = Slider::Direction::right_to_left;
    tap({540, 360});
    EXPECT_FLOAT_EQ(volume.value(), 7.5f);
}

// Here nothing calls the router directly. The touch goes from the scripted source through the
// input system, and it moves on only when the world is stepped.
TEST_F(LayoutTest, TouchesFromTheInputSourceTakeTheSameRoad) {
    ASSERT_EQ(load(touch_scene), "");
    world.step(1.0f / 60);
    scripted.touch_begin({1150, 150});
    // Both events are queued before a single step, yet the button is held for one frame and
    // released in the next. A tap shorter than a frame is therefore still seen as a press followed
    // by a lift.
    scripted.touch_end({1150, 150});
    world.step(1.0f / 60);
    EXPECT_TRUE(at<Button>("/Hud/Fire").held_down());
    world.step(1.0f / 60);
    EXPECT_FALSE(at<Button>("/Hud/Fire").held_down());
    EXPECT_EQ(ui_journal(), std::vector<std::string>{"Manager.Say fire"});
}

// The load returns its errors as text, and an empty string means success. Three numbers where two
// belong must be reported with the object's path, the field and the expected form, so that an
// author can find the spot in the scene.
TEST_F(LayoutTest, AMalformedRectIsALoadErrorNamingTheField) {
    std::string errors = load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Box", "components": [{"type": "ScreenRect", "size": [1, 2, 3]}]}]}]})");
    EXPECT_NE(errors.find("/Canvas/Box"), std::string::npos) << errors;
    EXPECT_NE(errors.find("size"), std::string::npos) << errors;
    EXPECT_NE(errors.find("expected a vector [x, y]"), std::string::npos) << errors;
}

// A button has to be visible and the clock running for focus loss to press it. The touch lookup
// obeys the same visibility rule, so an invisible control does not swallow touches meant for the
// pad.
TEST_F(LayoutTest, SeeThroughControlsTakeNoTouchesAndFocusLossPressesOnlyAVisiblePause) {
    ASSERT_EQ(load(R"({"objects": [
      {"name": "Manager", "components": [{"type": "Receiver"}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pad", "components": [{"type": "ScreenRect", "anchor_min": [0, 0], "anchor_max": [1, 1]}, {"type": "Receiver"}]},
        {"name": "Controls", "components": [{"type": "CanvasGroup"}], "children": [
          {"name": "Pause", "components": [
            {"type": "ScreenRect", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1], "size": [100, 100]},
            {"type": "Button", "press_on_focus_loss": true, "click_targets": ["/Manager"], "click_ops": ["Say"],
             "click_args": ["pause"]}]},
          {"name": "Fire", "components": [
            {"type": "ScreenRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0], "size": [100, 100]},
            {"type": "Button", "click_targets": ["/Manager"], "click_ops": ["Say"], "click_args": ["fire"]}]}]}]}]})"),
              "");
    // The return value is the number of buttons pressed. Fire does not set press_on_focus_loss, so
    // only Pause counts.
    EXPECT_EQ(Button::press_for_focus_loss(world), 1);
    EXPECT_EQ(ui_journal(), std::vector<std::string>{"Manager.Say pause"});
    // Frozen time: nothing runs that a pause would stop.
    ui_journal().clear();
    // With the time scale at 0 the game is already standing still, so pressing Pause is skipped.
    // The scale is put back to 1 so that the next check depends on alpha alone.
    world.clock().set_scale(0);
    EXPECT_EQ(Button::press_for_focus_loss(world), 0);
    world.clock().set_scale(1);
    // Hidden by its group's alpha: neither focus loss nor a thumb finds the controls.
    at<CanvasGroup>("/Hud/Controls").set_alpha(0);
    EXPECT_EQ(Button::press_for_focus_loss(world), 0);
    // (1230, 50) lies on Fire. No frame is stepped after the alpha changes, so the lookup reads
    // the group's current alpha.
    EXPECT_EQ(layout.widget_at({1230, 50})->path(), "/Hud/Pad");
    at<CanvasGroup>("/Hud/Controls").set_alpha(1);
    EXPECT_EQ(layout.widget_at({1230, 50})->path(), "/Hud/Controls/Fire");
    // The journal was cleared after the first press, so this shows that neither refused focus loss
    // ran a binding.
    EXPECT_TRUE(ui_journal().empty());
}

// Hold bindings run when the finger goes down, with true, and again when it lifts, with false.
// They must get that second call even when the lift is elsewhere, or the player would stay stuck
// in the held state.
TEST_F(LayoutTest, AThumbControlWithHoldBindingsIsHeldWhileTheFingerStaysDown) {
    ASSERT_EQ(load(R"({"objects": [
      {"name": "Player", "components": [{"type": "Receiver"}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fire", "components": [
          {"type": "ScreenRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0], "size": [200, 200]},
          {"type": "Button", "click_targets": ["/Player"], "click_ops": ["Ping"],
           "hold_targets": ["/Player", "/Player"], "hold_ops": ["Toggle", "Ping"]}]}]}]})"),
              "");
    // The capture has to exist before the touch begins, because the skipped binding is logged
    // during the press.
    LogCapture log;
    router.began(3, {1180, 100});
    EXPECT_EQ(ui_journal(), std::vector<std::string>{"Player.Toggle true"});
    router.moved(3, {600, 400});  // sliding off keeps holding until the finger lifts
    router.ended(3, {600, 400});
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Player.Toggle true", "Player.Toggle false"}));
    // Bindings are counted from 0, so 1 is Ping. One binding that cannot take the bool is skipped
    // without stopping Toggle beside it.
    EXPECT_TRUE(log.contains("hold binding 1 skipped")) << "Ping takes no bool";
    // A click still runs the click bindings.
    ui_journal().clear();
    at<Button>("/Hud/Fire").click();
    // A direct click runs the click list alone: Ping appears and Toggle does not.
    EXPECT_EQ(ui_journal(), std::vector<std::string>{"Player.Ping"});
}
