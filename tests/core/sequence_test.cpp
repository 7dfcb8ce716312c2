/*
 * Sequences are coroutines that a script starts and the world resumes while it steps. Each one on
 * Waiter appends to marks when it gets past a wait, so comparing marks between hand-made steps
 * shows which step resumed it. The tests cover waits on scaled time, on frames and on a condition,
 * and the ways a sequence ends: running out, being stopped by name, or losing its object to
 * deactivation or destruction.
 */
#include <gtest/gtest.h>

#include "TestScripts.h"

using namespace fh;
using namespace fh::test;

namespace {
class Waiter : public Script {
    FH_COMPONENT(Waiter)
public:
    std::vector<std::string> marks;
    bool gate = false;

    Sequence WaitOneSecond() {
        marks.push_back("begin");
        co_await wait_seconds(1);
        marks.push_back("after 1 s");
    }
    Sequence Frames() {
        co_await next_frame();
        marks.push_back("frame 1");
        co_await next_frame();
        marks.push_back("frame 2");
    }
    Sequence Gate() {
        // The condition reads gate through this, so the Waiter has to outlive the wait.
        co_await until([this] { return gate; });
        marks.push_back("gate open");
    }
};

const TypeInfo& Waiter::static_type() {
    return define_type<Waiter>("Waiter", [](auto& t) {
        t.template base<Script>();
        // Registering the coroutine as an operation is what lets it be started from its name
        // alone.
        t.op("WaitOneSecond", &Waiter::WaitOneSecond);
        t.op("Frames", &Waiter::Frames);
        t.op("Gate", &Waiter::Gate);
    });
}

struct SequenceTest : testing::Test {
    World world;
    SceneObject& obj = world.create_object("W");
    Waiter& w = obj.add_component<Waiter>();
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
};
}  // namespace

TEST_F(SequenceTest, RunsToItsFirstWaitAtOnceThenWaitsScaledTime) {
    w.start_sequence("wait", w.WaitOneSecond());
    EXPECT_EQ(w.marks, (std::vector<std::string>{"begin"}));
    steps(30, 0.02f);  // 0.6 s
    world.clock().set_scale(0.5f);
    steps(10, 0.02f);  // + 0.1 scaled s = 0.7
    EXPECT_EQ(w.marks.size(), 1u);
    world.clock().set_scale(0);
    steps(100, 0.02f);  // frozen
    EXPECT_EQ(w.marks.size(), 1u);
    world.clock().set_scale(1);
    steps(14, 0.02f);  // 0.98
    EXPECT_EQ(w.marks.size(), 1u);
    steps(1, 0.02f);  // 1.0
    EXPECT_EQ(w.marks.back(), "after 1 s");
    // A sequence that has run to its end is no longer counted, even right after the step that
    // finished it.
    EXPECT_EQ(world.running_sequences(), 0u);
}

TEST_F(SequenceTest, NextFrameAndUntil) {
    // Both run to their first co_await at once and leave no mark, so "frame 1" comes from the
    // first step.
    w.start_sequence(w.Frames());
    w.start_sequence(w.Gate());
    world.clock().set_scale(0);  // frame waits do not care about the scale
    world.step(0.1f);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"frame 1"}));
    world.step(0.1f);
    // Set between the second and third step, so the third is the first to find the condition true.
    w.gate = true;
    world.step(0.1f);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"frame 1", "frame 2", "gate open"}));
}

TEST_F(SequenceTest, StartedByNameThroughItsOperation) {
    // The string_view picks the overload that looks up an operation, not one that takes a
    // Sequence.
    EXPECT_TRUE(w.start_sequence(std::string_view("WaitOneSecond")));
    EXPECT_TRUE(obj.call("Frames"));
    EXPECT_EQ(world.running_sequences(), 2u);
    LogCapture log;
    EXPECT_FALSE(w.start_sequence(std::string_view("Nope")));
}

TEST_F(SequenceTest, DeactivatingEndsSequencesButDisablingDoesNot) {
    w.start_sequence(w.WaitOneSecond());
    w.set_enabled(false);
    // 60 steps of 1/60 s make up the one second, which passes although the script is disabled.
    steps(60, 1.0f / 60);
    EXPECT_EQ(w.marks.back(), "after 1 s");

    w.marks.clear();
    w.start_sequence(w.WaitOneSecond());
    obj.set_active(false);
    obj.set_active(true);
    // Two seconds, twice the wait: switching the object back on does not resume what deactivation
    // ended.
    steps(120, 1.0f / 60);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"begin"}));
}

TEST_F(SequenceTest, StopByNameAndDestroyEndThem) {
    w.start_sequence("a", w.WaitOneSecond());
    w.start_sequence("b", w.Gate());
    w.stop_sequence("a");
    // About 1.17 s, long enough for "a" to have left its second mark had it not been stopped. "b"
    // still waits at its gate and is the one left running.
    steps(70, 1.0f / 60);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(world.running_sequences(), 1u);
    world.destroy(obj);
    world.step(0.01f);
    EXPECT_EQ(world.running_sequences(), 0u);
}
