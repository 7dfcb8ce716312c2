/*
 * Drives audio sources through simulated time and reads back what is playing, how loud it is and
 * what was recorded. A test builds a source with a clip, starts sounds, advances the world with
 * run, then checks the state. Pause, master volume and the record of started sounds sit in the
 * shared media.audio, while clip, pitch and mute belong to each source. The last two tests do
 * without the fixture: one feeds the clip text parser, the other uses a world that has no audio
 * system.
 */
#include <string>

#include "MediaFixture.h"
#include "engine/media/AudioSource.h"

using namespace fh;
using namespace fh::test;

namespace {

// EXPECT is used because the ASSERT macros return without a value and do not compile in a function
// that returns one. A refused text therefore marks the test failed, but the test goes on with
// whatever the clip then holds.
AudioClip clip(const char* text) {
    AudioClip c;
    EXPECT_EQ(AudioClip::parse(text, c), "") << text;
    return c;
}

class AudioTest : public MediaTest {
protected:
    // Sets the clip without starting it, so a test can adjust the source before calling play. An
    // empty text parses to an empty clip, which gives a source where only one-shots can sound.
    AudioSource& source(const char* clip_text = "Roar:1") {
        auto& s = make<AudioSource>("Raptor");
        s.set_clip(clip(clip_text));
        return s;
    }
};

TEST_F(AudioTest, AClipEndsAfterItsLengthInUnscaledTimeEvenWhenTimeIsFrozen) {
    auto& s = source("Roar:1");
    // With the scale at 0 the scaled clock stands still, so an end that still comes after 1 s must
    // be counted in unscaled time.
    world.clock().set_scale(0);
    s.play();
    run(0.9f);
    EXPECT_TRUE(s.is_playing());
    run(0.1f);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, PitchChangesHowSoonAClipEnds) {
    auto& s = source("Roar:1");
    // Pitch 2 uses up the clip twice as fast: after 0.4 s, 0.8 s of it is gone, and at 0.5 s the
    // full second is.
    s.pitch = 2;
    s.play();
    run(0.4f);
    EXPECT_TRUE(s.is_playing());
    run(0.1f);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, ALoopingClipNeverEnds) {
    auto& s = source("Music:1");
    s.loop = true;
    s.play();
    run(30.25f);
    EXPECT_TRUE(s.is_playing());
    // The position wraps at the clip's length: 30.3 s less 30 whole passes leaves 0.3 s.
    EXPECT_NEAR(s.time_s(), 0.3f, 1e-3f);  // 30.3 s at a 0.1 s frame
}

TEST_F(AudioTest, APausedListenerHoldsSourcesExceptThoseThatIgnoreIt) {
    auto& held = source("Roar:1");
    auto& menu = make<AudioSource>("Menu");
    menu.set_clip(clip("Click:1"));
    menu.ignore_listener_pause = true;
    held.play();
    menu.play();
    run(0.5f);
    media.audio.set_paused(true);
    // Five seconds is longer than either clip. The held source must stay at 0.5 s, while the
    // exempt one runs out.
    run(5);
    EXPECT_TRUE(held.is_playing());
    EXPECT_NEAR(held.time_s(), 0.5f, 1e-4f);
    EXPECT_FALSE(menu.is_playing());
    media.audio.set_paused(false);
    // After the pause the held clip still owes the 0.5 s it had left, checked as 0.4 s and then
    // 0.1 s.
    run(0.4f);
    EXPECT_TRUE(held.is_playing());
    run(0.1f);
    EXPECT_FALSE(held.is_playing());
}

TEST_F(AudioTest, EachSceneStartsAtFullVolumeUnpausedAndItsOwnScriptsSetTheLevel) {
    float level_set_by_scene = -1;  // what the new scene's sound settings apply, or nothing
    // Both functions refer to the test's local level, so changing it between loads changes what
    // the next build applies. They may run only while this test body does.
    world.set_scene_builder([&](const std::string&) -> World::SceneBuild {
        return [&](World& w) {
            w.create_object("Settings");
            if (level_set_by_scene >= 0) media.audio.set_master_volume(level_set_by_scene);
            return true;
        };
    });
    // A game over muted the last scene and a pause held it.
    media.audio.set_master_volume(0);
    media.audio.set_paused(true);
    ASSERT_TRUE(world.load_scene_now("Next"));
    // The builder set no level this time, so full volume and the lifted pause come from the load
    // itself.
    EXPECT_FLOAT_EQ(media.audio.master_volume(), 1);
    EXPECT_FALSE(media.audio.paused());

    media.audio.set_master_volume(0);
    level_set_by_scene = 0.4f;
    ASSERT_TRUE(world.load_scene_now("Next"));
    EXPECT_FLOAT_EQ(media.audio.master_volume(), 0.4f) << "the scene's own setting comes after the reset";

    // A load that fails leaves the scene, and its sound, as they were.
    media.audio.set_master_volume(0);
    // An empty build means there is no such scene. The volume stays 0, so the reset must not
    // happen before the builder has answered.
    world.set_scene_builder([](const std::string&) { return World::SceneBuild(); });
    LogCapture log;
    EXPECT_FALSE(world.load_scene_now("Missing"));
    EXPECT_FLOAT_EQ(media.audio.master_volume(), 0);
}

TEST_F(AudioTest, AOneShotEndsOnItsOwnAndLeavesTheClipPlaying) {
    auto& s = source("Music:10");
    s.loop = true;
    s.play();
    s.play_once(clip("Click:0.3"), 0.7f);
    EXPECT_EQ(s.one_shots_playing(), 1);
    EXPECT_EQ(s.clip().name, "Music");
    run(0.3f);
    EXPECT_EQ(s.one_shots_playing(), 0);
    // clip_playing is asked here because is_playing is also true for a source with only a one-shot
    // sounding.
    EXPECT_TRUE(s.clip_playing());
}

TEST_F(AudioTest, AOneShotAloneMakesTheSourcePlayingUntilItEnds) {
    // Without a clip, is_playing can be true only through the one-shot.
    auto& s = source("");
    s.play_once(clip("Pain:0.5"));
    EXPECT_TRUE(s.is_playing());
    run(0.5f);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, TooManyOneShotsReplaceTheOneNearestItsEnd) {
    auto& s = source("");
    s.play_once(clip("Long:5"));
    s.play_once(clip("Short:0.2"));  // neither the oldest nor the newest
    // Together with the two above this starts max_one_shots + 1 sounds, so exactly one has to give
    // way.
    for (int i = 0; i < AudioSource::max_one_shots - 1; ++i) s.play_once(clip("Long:5"));
    EXPECT_EQ(s.one_shots_playing(), AudioSource::max_one_shots);
    // Had a long one been replaced, the short one would have ended by now and the count would be
    // one lower.
    run(0.3f);  // the short one was the one replaced
    EXPECT_EQ(s.one_shots_playing(), AudioSource::max_one_shots);
}

TEST_F(AudioTest, PlayRestartsAndAnotherClipStopsTheOldOne) {
    auto& s = source("Step:1");
    s.play();
    run(0.6f);
    s.play();
    EXPECT_FLOAT_EQ(s.time_s(), 0.0f);
    // The two runs add up to 1.2 s, more than the clip's length. It still plays only because the
    // second play went back to 0.
    run(0.6f);
    EXPECT_TRUE(s.is_playing());
    // This is a separate object with equal name and length, so clips are matched by content.
    s.set_clip(clip("Step:1"));  // same clip: goes on
    EXPECT_TRUE(s.is_playing());
    s.set_clip(clip("Idle:2"));
    EXPECT_FALSE(s.is_playing());
    s.set_clip({});
    s.play();  // no clip: silence, and no complaint
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, DisablingStopsAndPlayOnStartPlaysWhenLive) {
    auto& s = source("Music:3");
    s.play();
    s.object().set_active(false);
    EXPECT_FALSE(s.is_playing());
    // Set while the object is inactive. Activation reads it and starts the clip at once, with no
    // world step in between.
    s.play_on_start = true;
    s.object().set_active(true);
    EXPECT_TRUE(s.is_playing());
}

TEST_F(AudioTest, StartedSoundsAreRecordedWithVolumeAndTime) {
    auto& s = source("Roar:1");
    s.volume = 0.5f;
    // Moves the clock off 0, so the recorded start time can be told from an unset one.
    run(1);
    s.play();
    s.play_once(clip("LevelComplete:2"), 0.7f);
    ASSERT_EQ(media.audio.record_size(), 2u);
    const SoundStarted* roar = media.audio.record_at(0);
    const SoundStarted* done = media.audio.record_at(1);
    EXPECT_EQ(roar->clip, "Roar");
    EXPECT_FALSE(roar->one_shot);
    EXPECT_NEAR(roar->time_s, 1.0, 1e-4);
    EXPECT_EQ(roar->source.get(), &s.object());
    EXPECT_EQ(done->clip, "LevelComplete");
    EXPECT_TRUE(done->one_shot);
    // The one-shot's own volume is multiplied by the source's: 0.7 × 0.5 = 0.35.
    EXPECT_FLOAT_EQ(done->volume, 0.35f);
    EXPECT_TRUE(media.audio.was_started("LevelComplete"));
    EXPECT_FALSE(media.audio.was_started("Nothing"));

    LogCapture log;
    // Two entries have indexes 0 and 1, so 2 is past the end: it gives null and a log line.
    EXPECT_EQ(media.audio.record_at(2), nullptr);
    EXPECT_TRUE(log.contains("no entry 2"));
}

TEST_F(AudioTest, TheRecordKeepsTheLatestSounds) {
    auto& s = source("");
    // Five more than fit, so S0 to S4 drop out and index 0, the oldest kept, is S5. The total
    // started still counts them all, but was_started looks only at what is kept.
    const size_t n = AudioSystem::record_capacity + 5;
    for (size_t i = 0; i < n; ++i) s.play_once({"S" + std::to_string(i), 1.0f});
    EXPECT_EQ(media.audio.sounds_started(), n);
    ASSERT_EQ(media.audio.record_size(), AudioSystem::record_capacity);
    EXPECT_EQ(media.audio.record_at(0)->clip, "S5");
    EXPECT_EQ(media.audio.record_at(AudioSystem::record_capacity - 1)->clip, "S" + std::to_string(n - 1));
    EXPECT_FALSE(media.audio.was_started("S4"));
}

TEST_F(AudioTest, MasterVolumeMuteAndTheirExemption) {
    auto& sfx = source("Shot:1");
    auto& music = make<AudioSource>("Music");
    sfx.volume = 0.8f;
    music.volume = 0.5f;
    music.ignore_listener_volume = true;
    media.audio.set_master_volume(0.5f);
    // 0.8 × 0.5 = 0.4 for the source that follows the master, while the exempt one keeps its own
    // 0.5.
    EXPECT_FLOAT_EQ(sfx.effective_volume(), 0.4f);
    EXPECT_FLOAT_EQ(music.effective_volume(), 0.5f);
    // The master volume is capped at 1.
    media.audio.set_master_volume(3);
    EXPECT_FLOAT_EQ(media.audio.master_volume(), 1.0f);
    sfx.mute = true;
    EXPECT_FLOAT_EQ(sfx.effective_volume(), 0.0f);
}

TEST(AudioClipText, ParsesNameAndSecondsAndRefusesTheRest) {
    AudioClip c;
    // The split is at the last colon, so a name may contain colons itself.
    EXPECT_EQ(AudioClip::parse("Gun:Shot:0.25", c), "");
    EXPECT_EQ(c.name, "Gun:Shot");
    EXPECT_FLOAT_EQ(c.length_s, 0.25f);
    // Empty text is accepted and clears what the previous parse left in the clip.
    EXPECT_EQ(AudioClip::parse("", c), "");
    EXPECT_TRUE(c.empty());
    // In turn: no colon, no number, no name, zero, negative, not a number, and characters after
    // the number.
    for (const char* bad : {"Roar", "Roar:", ":1", "Roar:0", "Roar:-1", "Roar:x", "Roar:1s"})
        EXPECT_NE(AudioClip::parse(bad, c), "") << bad;
}

TEST(AudioSourceAlone, WithoutAnAudioSystemNothingPlaysAndItSaysSoOnce) {
    World world;
    auto& s = world.create_object("Radio").add_component<AudioSource>();
    s.set_clip({"Song", 2});
    LogCapture log;
    s.play();
    // The second call must add no line, which is why the log is expected to hold exactly one.
    s.play();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no audio system"));
}

}  // namespace
