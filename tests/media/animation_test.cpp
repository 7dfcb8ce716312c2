/*
 * Checks the Animator, which keeps typed parameters and a named state with its running time, and
 * the ClipPlayer, which plays clips of a set length. Both move forward when the world steps with
 * the media systems attached, here in frames of 0.1 s multiplied by the clock's scale and their
 * own speed. Starting or switching a state or clip takes effect at once, without waiting for a
 * frame.
 */
#include <string>

#include "MediaFixture.h"
#include "engine/media/Animator.h"
#include "engine/media/ClipPlayer.h"

using namespace fh;
using namespace fh::test;

namespace {

using AnimatorTest = MediaTest;

TEST_F(AnimatorTest, ParametersKeepTheirKindAndUnknownNamesReadZero) {
    auto& a = make<Animator>("Raptor");
    a.set_int("State", 2);
    a.set_bool("attack", true);
    a.set_float("blend", 0.25f);
    a.set_trigger("hit");

    EXPECT_EQ(a.get_int("State"), 2);
    EXPECT_TRUE(a.get_bool("attack"));
    EXPECT_FLOAT_EQ(a.get_float("blend"), 0.25f);
    EXPECT_TRUE(a.get_trigger("hit"));

    EXPECT_EQ(a.get_int("Nope"), 0);
    EXPECT_FALSE(a.get_bool("nope"));
    EXPECT_FLOAT_EQ(a.get_float("nope"), 0.0f);
    EXPECT_FALSE(a.has_parameter("Nope"));  // reading does not create

    // Reading through another kind gives the default, not a converted value.
    EXPECT_EQ(a.get_int("blend"), 0);
    // State holds 2, which a conversion would turn into true.
    EXPECT_FALSE(a.get_bool("State"));
}

TEST_F(AnimatorTest, SettingAnotherKindIsRefusedAndLogged) {
    auto& a = make<Animator>("Raptor");
    a.set_int("State", 1);
    LogCapture log;
    // A name belongs to one kind whichever setter is used, so both calls are refused: the 1 stays
    // and no second parameter appears.
    a.set_bool("State", true);
    a.set_float("State", 3.5f);
    EXPECT_EQ(a.get_int("State"), 1);
    EXPECT_TRUE(log.contains("\"State\" is int, not bool"));
    EXPECT_EQ(a.parameters().size(), 1u);
}

TEST_F(AnimatorTest, AuthoredDefaultsParse) {
    struct Case {
        const char* text;
        AnimatorParameterKind kind;
        int i;
        bool b;
        float f;
    };
    // Each case lists all three values, so a parser that wrote into the wrong one would be caught.
    // Spaces around the name and the equals sign do not matter, and a missing default means zero
    // or false.
    const Case cases[] = {
        {"int State = 2", AnimatorParameterKind::integer, 2, false, 0},
        {"int State", AnimatorParameterKind::integer, 0, false, 0},
        {"  int   Neg=-3 ", AnimatorParameterKind::integer, -3, false, 0},
        {"bool die = true", AnimatorParameterKind::boolean, 0, true, 0},
        {"bool attack", AnimatorParameterKind::boolean, 0, false, 0},
        {"float blend = 0.5", AnimatorParameterKind::real, 0, false, 0.5f},
        {"trigger hit", AnimatorParameterKind::trigger, 0, false, 0},
    };
    for (const auto& c : cases) {
        AnimatorParameter p;
        EXPECT_EQ(AnimatorParameter::parse(c.text, p), "") << c.text;
        EXPECT_EQ(p.kind, c.kind) << c.text;
        EXPECT_EQ(p.int_value, c.i) << c.text;
        EXPECT_EQ(p.bool_value, c.b) << c.text;
        EXPECT_FLOAT_EQ(p.float_value, c.f) << c.text;
    }
    // These lack a kind, a name or a value, give a value of the wrong kind, or use an unknown
    // kind. A trigger takes no default at all.
    for (const char* bad : {"State", "int", "int State =", "int State = 1.5", "bool die = yes", "float x = abc",
                            "trigger hit = true", "vector v", "int two names = 1"}) {
        AnimatorParameter p;
        EXPECT_NE(AnimatorParameter::parse(bad, p), "") << bad;
    }
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumed) {
    auto& a = make<Animator>("Gun");
    a.set_trigger("fire");
    // Consuming reports whether the trigger was set and clears it in the same call, so one trigger
    // can fire once. Resetting clears it without a report.
    EXPECT_TRUE(a.consume_trigger("fire"));
    EXPECT_FALSE(a.consume_trigger("fire"));
    a.set_trigger("fire");
    a.reset_trigger("fire");
    EXPECT_FALSE(a.get_trigger("fire"));
}

TEST_F(AnimatorTest, StateTimeRunsInScaledTimeAndRestartsOnANewState) {
    auto& a = make<Animator>("Raptor");
    // At double speed, 0.5 s of frames gives 1.0 s of state time.
    a.speed = 2;
    a.set_state("Run");
    run(0.5f);
    EXPECT_NEAR(a.state_time_s(), 1.0f, 1e-4f);
    // Frames still run at scale 0, but they add no time to the state.
    world.clock().set_scale(0);
    run(0.5f);
    EXPECT_NEAR(a.state_time_s(), 1.0f, 1e-4f);
    a.set_state("Run");  // the same state goes on
    EXPECT_NEAR(a.state_time_s(), 1.0f, 1e-4f);
    a.set_state("Die");
    EXPECT_EQ(a.state(), "Die");
    EXPECT_FLOAT_EQ(a.state_time_s(), 0.0f);
}

// ---- clip player ----

class ClipPlayerTest : public MediaTest {
protected:
    // Gives the player Walk, which lasts 1 s and loops, and Death, which lasts 2.5 s and plays
    // once. The values go in through the type's field setters, which return an empty string on
    // success, so a clip text that fails to parse fails the test here.
    ClipPlayer& player() {
        auto& p = make<ClipPlayer>("Beast");
        auto* field = p.type_info().find_field("clips");
        EXPECT_EQ(field->set(p, ValueList{Value("Walk:1:loop"), Value("Death:2.5")}, {}), "");
        EXPECT_EQ(p.type_info().find_field("default_clip")->set(p, Value("Walk"), {}), "");
        return p;
    }
};

TEST_F(ClipPlayerTest, ANonLoopingClipStopsAtItsLength) {
    auto& p = player();
    p.play("Death");
    // After 24 frames the clip stands at 2.4 s. One more frame brings it to its length of 2.5 s,
    // where it stops and the current name becomes empty.
    run(2.4f);
    EXPECT_TRUE(p.is_playing("Death"));
    run(0.1f);
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.current(), "");
}

TEST_F(ClipPlayerTest, ALoopingClipKeepsPlayingAndWraps) {
    auto& p = player();
    p.play_default();
    // Ten full rounds of the 1 s clip leave 0.3 s.
    run(10.3f);
    EXPECT_TRUE(p.is_playing("Walk"));
    EXPECT_NEAR(p.time_s(), 0.3f, 1e-3f);
}

TEST_F(ClipPlayerTest, SpeedsScaleTheClipAndTimeScaleZeroFreezesIt) {
    auto& p = player();
    p.set_clip_speed("Death", 1.5f);
    p.speed = 2;  // 3× in all: 2.5 s of clip in 0.84 s
    p.play("Death");
    // Three times 0.8 s is 2.4 s, just short of the end. The last frame after the freeze adds 0.3
    // s and passes it.
    run(0.8f);
    EXPECT_TRUE(p.is_playing("Death"));
    world.clock().set_scale(0);
    // At normal scale these five seconds would be far more than the clip needs.
    run(5);
    EXPECT_TRUE(p.is_playing("Death"));
    world.clock().set_scale(1);
    run(0.1f);
    EXPECT_FALSE(p.is_playing());
}

TEST_F(ClipPlayerTest, PlayingTheSameClipGoesOnAndAnotherStartsAtZero) {
    auto& p = player();
    p.play("Walk");
    run(0.5f);
    // Playing the current clip again must not rewind it, so a script may ask for the same clip
    // repeatedly.
    p.play("Walk");
    EXPECT_NEAR(p.time_s(), 0.5f, 1e-4f);
    p.play("Death");
    EXPECT_TRUE(p.is_playing("Death"));
    EXPECT_FALSE(p.is_playing("Walk"));
    EXPECT_FLOAT_EQ(p.time_s(), 0.0f);
    p.stop();
    EXPECT_FALSE(p.is_playing());
}

TEST_F(ClipPlayerTest, AnUnknownClipIsLoggedAndChangesNothing) {
    auto& p = player();
    p.play("Walk");
    LogCapture log;
    // A failed request neither stops nor replaces the clip that is running.
    p.play("Fly");
    EXPECT_TRUE(log.contains("no clip \"Fly\""));
    EXPECT_TRUE(p.is_playing("Walk"));
}

TEST_F(ClipPlayerTest, DisablingStopsAndPlayOnStartPlaysTheDefaultWhenLive) {
    auto& p = player();
    p.play("Walk");
    p.set_enabled(false);
    EXPECT_FALSE(p.is_playing());
    // The flag is set while the player is disabled, so enabling it is what starts the default
    // clip.
    p.play_on_start = true;
    p.set_enabled(true);
    EXPECT_TRUE(p.is_playing("Walk"));
}

TEST(ClipPlayerAlone, WithoutAnAnimationSystemNothingPlaysAndItSaysSo) {
    // A bare world, without the fixture's media systems, has nothing to move clips forward. Play
    // then starts nothing, and two calls leave one log line.
    World world;
    auto& p = world.create_object("Beast").add_component<ClipPlayer>();
    ASSERT_EQ(p.type_info().find_field("clips")->set(p, ValueList{Value("Walk:1")}, {}), "");
    LogCapture log;
    p.play("Walk");
    p.play("Walk");
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no animation system"));
}

}  // namespace
