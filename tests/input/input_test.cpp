/*
 * Steps the input system one frame at a time from scripted input and checks what keys and axes
 * report. Changes wait in one queue until a step. A frame takes them in order and stops at a
 * second change to the same key or axis, so neither is lost and everything behind it waits as
 * well. Key presses and releases show for one frame, while held keys and keyboard axes last until
 * changed.
 */
#include "engine/core/Log.h"
#include "input/InputFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

using InputTest = InputFixture;

// What a script saw of one key in each of its frames.
class KeyWatcher : public Script {
    FH_COMPONENT(KeyWatcher)
public:
    std::string key = "a";
    std::vector<std::string> seen;
    // Each frame adds three characters for pressed, held and released. The first frame of a press
    // gives "PH-", later ones "-H-" and the release "--R".
    void on_frame() override {
        auto* in = world().find_system<InputSystem>();
        std::string s;
        s += in->key_pressed(key) ? "P" : "-";
        s += in->key_held(key) ? "H" : "-";
        s += in->key_released(key) ? "R" : "-";
        seen.push_back(s);
    }
};

const TypeInfo& KeyWatcher::static_type() {
    return define_type<KeyWatcher>("KeyWatcher", [](auto& t) { t.template base<Script>(); });
}

}  // namespace

TEST_F(InputTest, KeyIsPressedForOneFrameHeldUntilUpAndReleasedForOneFrame) {
    auto& watcher = world.create_object("W").add_component<KeyWatcher>();
    world.activate(*world.find_path("/W"));
    // One idle frame comes first, so the record starts with "---". With the three and two frames
    // below, that makes the six entries compared at the end.
    step();
    EXPECT_EQ(scripted.key_down("a"), "");
    step(3);
    EXPECT_EQ(scripted.key_up("A"), "");
    step(2);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"---", "PH-", "-H-", "-H-", "--R", "---"}));
}

TEST_F(InputTest, DownAndUpQueuedTogetherAreSeenInTwoFrames) {
    scripted.key_down("space");
    scripted.key_up("space");
    scripted.key_down("escape");  // waits behind the up, keeping the order
    step();
    EXPECT_TRUE(input.key_pressed("space"));
    EXPECT_TRUE(input.key_held("space"));
    EXPECT_FALSE(input.key_held("escape"));
    step();
    // The release and the Escape press share this frame because they concern different keys.
    EXPECT_TRUE(input.key_released("space"));
    EXPECT_FALSE(input.key_held("space"));
    EXPECT_TRUE(input.key_pressed("escape"));
    EXPECT_EQ(scripted.pending(), 0u);
    // A second down of a held key is no new press.
    scripted.key_down("escape");
    step();
    EXPECT_TRUE(input.key_held("escape"));
    EXPECT_FALSE(input.key_pressed("escape"));
}

TEST_F(InputTest, KeyNamesMatchWithoutCaseOrSeparators) {
    struct Case {
        const char* down;
        const char* query;
    };
    // Each pair gives the name that is pressed and the name that is asked for. Beyond case and
    // separators, some keys have two names, such as Enter and return.
    const Case cases[] = {{"Escape", "escape"}, {"esc", "ESCAPE"}, {"W", "w"},
                          {"left shift", "LeftShift"}, {"left_shift", "left shift"}, {"Enter", "return"},
                          {"up arrow", "up"}, {"7", "7"}};
    for (const auto& c : cases) {
        ASSERT_EQ(scripted.key_down(c.down), "") << c.down;
        step();
        EXPECT_TRUE(input.key_pressed(c.query)) << c.down << " / " << c.query;
        // The key must come up, with a frame to take effect, because later cases use the same key
        // again: without it, "esc" after "Escape" would be no new press.
        scripted.key_up(c.down);
        step();
    }
    // A longer word that merely starts like a known name does not match.
    EXPECT_EQ(scripted.key_down("lefty"), "unknown key \"lefty\"");
    EXPECT_EQ(scripted.key_down(""), "unknown key \"\"");
    LogCapture log;
    EXPECT_FALSE(input.key_held("hyperspace"));
    EXPECT_FALSE(input.key_pressed("hyperspace"));
    EXPECT_EQ(log.lines().size(), 1u);  // once per name, not once per frame
    EXPECT_TRUE(log.contains("unknown key \"hyperspace\""));
}

TEST_F(InputTest, MouseAxesLastOneFrameOtherAxesStayUntilChanged) {
    // Three different axes fit into one frame, since none of them changes twice.
    scripted.set_axis("Mouse X", 0.5f);
    scripted.set_axis("mouse scrollwheel", -2);
    scripted.set_axis("Horizontal", 0.7f);
    step();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), -2);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.7f);
    step();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.7f);

    // Two values for one axis: one frame each, and what was queued after waits its turn.
    // Keyboard axes stay within -1…1.
    scripted.set_axis("Mouse Y", 3);
    // This second Mouse Y value ends the first frame's share. Vertical therefore still reads 0
    // there and arrives with the -4 in the second frame, limited from 5 to 1. Mouse axes have no
    // such limit.
    scripted.set_axis("Mouse Y", -4);
    scripted.set_axis("Vertical", 5);
    step();
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 3);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0);
    step();
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -4);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
    step();
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 0);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);

    EXPECT_NE(scripted.set_axis("Mouse Z", 1), "");
    // Infinity is refused outright and not limited to 1 like other large values.
    EXPECT_NE(scripted.set_axis("Horizontal", std::numeric_limits<float>::infinity()), "");
    LogCapture log;
    EXPECT_FLOAT_EQ(input.axis("Jump"), 0);
    EXPECT_TRUE(log.contains("unknown axis \"Jump\""));
}

TEST_F(InputTest, WithoutASourceNothingIsPressed) {
    // Queries stay valid without a source and give their resting values.
    input.set_source(nullptr);
    step();
    EXPECT_FALSE(input.key_held("a"));
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_FALSE(input.pointer_held());
}
