/*
 * Plays scripted touches through the input system and checks their phases, the pointer and the
 * taps that follow. Each step takes at most one queued change per touch, so a quick begin, move
 * and end still show up in separate frames. The first touch also drives the pointer, and when the
 * pointer goes down, the tap finder names the object whose enabled scripts get on_tap.
 */
#include "engine/core/Log.h"
#include "input/InputFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

using TouchTest = InputFixture;

// Counts its taps so that a test can tell which scripts of which object were reached.
class Tappable : public Script {
    FH_COMPONENT(Tappable)
public:
    int taps = 0;
    void on_tap() override { ++taps; }
};

const TypeInfo& Tappable::static_type() {
    return define_type<Tappable>("Tappable", [](auto& t) { t.template base<Script>(); });
}

// A missing touch gives "none", which lets a test compare phases past the end of a touch. Asking
// for one also writes a log line.
std::string phase_of(const InputSystem& in, int index) {
    const Touch* t = in.touch(index);
    return t ? touch_phase_name(t->phase) : "none";
}

}  // namespace

TEST_F(TouchTest, ATouchGoesThroughItsPhasesAndIsGoneAfterItEnds) {
    ASSERT_EQ(scripted.touch_begin({100, 200}), "");
    step();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(phase_of(input, 0), "began");
    EXPECT_EQ(input.touch(0)->position, (Vec2{100, 200}));
    step();
    EXPECT_EQ(phase_of(input, 0), "stationary");
    scripted.touch_move({110, 240});
    step();
    EXPECT_EQ(phase_of(input, 0), "moved");
    // The delta is the way moved since the frame before: (110, 240) minus (100, 200). It returns
    // to zero in a frame without a move.
    EXPECT_EQ(input.touch(0)->delta, (Vec2{10, 40}));
    step();
    EXPECT_EQ(phase_of(input, 0), "stationary");
    EXPECT_EQ(input.touch(0)->delta, (Vec2{0, 0}));
    // The end brings its own position, which the touch takes on in its last frame.
    scripted.touch_end({115, 250});
    step();
    EXPECT_EQ(phase_of(input, 0), "ended");
    EXPECT_EQ(input.touch(0)->position, (Vec2{115, 250}));
    step();
    EXPECT_EQ(input.touch_count(), 0);
    LogCapture log;
    EXPECT_EQ(input.touch(0), nullptr);
    EXPECT_TRUE(log.contains("touch 0 asked for, 0 down"));
}

TEST_F(TouchTest, ChangesQueuedBetweenTwoFramesKeepEveryPhase) {
    scripted.touch_begin({0, 10});
    scripted.touch_move({0, 20});
    scripted.touch_move({0, 30});
    scripted.touch_end({0, 30});
    LogCapture log;  // the last frame asks for a touch that is gone
    std::vector<std::string> phases;
    std::vector<float> ys;
    // Four changes need four frames, and the fifth shows that the touch is gone.
    for (int i = 0; i < 5; ++i) {
        step();
        phases.push_back(phase_of(input, 0));
        // The count is checked first because touch(0) is null when nothing is down. The -1 marks
        // such a frame, as the scripted heights are all positive.
        ys.push_back(input.touch_count() ? input.touch(0)->position.y : -1);
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "moved", "ended", "none"}));
    EXPECT_EQ(ys, (std::vector<float>{10, 20, 30, 30, -1}));
}

TEST_F(TouchTest, TheFirstTouchDrivesThePointerAndASecondDoesNot) {
    scripted.touch_begin({10, 10}, 0);
    step();
    EXPECT_TRUE(input.pointer_pressed());
    EXPECT_TRUE(input.pointer_held());
    EXPECT_EQ(input.pointer_downs(), (std::vector<Vec2>{{10, 10}}));
    scripted.touch_begin({300, 300}, 1);
    // The move joins the new touch in one frame because the ids differ. The pointer follows touch
    // 0 and reports no second press.
    scripted.touch_move({20, 15}, 0);
    step();
    EXPECT_EQ(input.touch_count(), 2);
    EXPECT_FALSE(input.pointer_pressed());
    EXPECT_EQ(input.pointer_position(), (Vec2{20, 15}));
    scripted.touch_end({20, 15}, 0);
    step();
    EXPECT_TRUE(input.pointer_released());
    EXPECT_FALSE(input.pointer_held());
    // The pointer was released with touch 0 and did not pass to touch 1, so this end releases
    // nothing.
    scripted.touch_end({300, 300}, 1);
    step();
    EXPECT_FALSE(input.pointer_released());

    // Touches that are not down cannot move or end; one that is cannot begin again.
    EXPECT_EQ(scripted.touch_move({1, 1}, 3), "touch 3 is not down");
    EXPECT_EQ(scripted.touch_end({1, 1}, 0), "touch 0 is not down");
    // No step runs between these calls, so the second begin is refused by what is queued and not
    // by what a frame has seen.
    EXPECT_EQ(scripted.touch_begin({1, 1}, 2), "");
    EXPECT_EQ(scripted.touch_begin({1, 1}, 2), "touch 2 is already down");
    EXPECT_EQ(scripted.touch_begin({1, 1}, -1), "a touch id is 0 or more");
}

TEST_F(TouchTest, APointerDownTapsTheEnabledScriptsOfTheObjectUnderIt) {
    SceneObject& target = world.create_object("Backdrop");
    auto& first = target.add_component<Tappable>();
    auto& second = target.add_component<Tappable>();
    auto& off = target.add_component<Tappable>();
    off.set_enabled(false);
    SceneObject& other = world.create_object("Other");
    auto& elsewhere = other.add_component<Tappable>();
    world.activate(target);
    world.activate(other);
    std::vector<Vec2> asked;
    // The finder keeps each position it is asked about, which also shows that holding the touch
    // does not ask again. It reports a hit for x below 100.
    input.set_tap_finder([&](Vec2 at) -> SceneObject* {
        asked.push_back(at);
        return at.x < 100 ? &target : nullptr;
    });

    scripted.touch_begin({50, 60});
    step();
    EXPECT_EQ(first.taps, 1);
    EXPECT_EQ(second.taps, 1);
    EXPECT_EQ(off.taps, 0);
    step();  // holding is not another tap
    scripted.touch_end({50, 60});
    // This begin uses the same touch id as the end before it and so waits one frame. Three steps
    // cover the end, the new begin and one frame of holding.
    scripted.touch_begin({500, 60});  // misses
    step(3);
    EXPECT_EQ(first.taps, 1);
    EXPECT_EQ(elsewhere.taps, 0);
    EXPECT_EQ(asked, (std::vector<Vec2>{{50, 60}, {500, 60}}));

    // An inactive object is not tapped.
    scripted.touch_end({500, 60});
    step();
    // The finder still returns this object for x = 50, so the input system itself has to hold back
    // the tap.
    target.set_active(false);
    scripted.touch_begin({50, 60});
    step();
    EXPECT_EQ(first.taps, 1);
}
