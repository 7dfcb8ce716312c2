// The mixer's buffers, rendered headless as the audio device would pull them.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "MediaFixture.h"
#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "tests/AllocationCounter.h"

using namespace fh;
using namespace fh::test;

namespace {

constexpr int rate = 48000;
constexpr float frame_s = 0.02f;  // 960 samples a frame

// The tests lean on these numbers: Hum and Tone peak at 0.5, Hum is a one-second loop that fills a
// 90 s clip by repeating, and Shot dies away quickly enough to be gone by the end of its 0.4 s.
const char* test_bank = R"({
  "Shot": {"seconds": 0.4, "peak": 0.9, "layers": [{"wave": "noise", "decay": 0.05, "lowpass": 8000}]},
  "Wind": {"seconds": 2, "loop": true, "peak": 0.2, "layers": [{"wave": "noise", "lowpass": 500}]},
  "Tone": {"seconds": 0.5, "peak": 0.5, "layers": [{"wave": "sine", "freq": 440}]},
  "Hum": {"seconds": 1, "loop": true, "peak": 0.5, "layers": [{"wave": "sine", "freq": 220}]},
  "Click": {"seconds": 0.2, "peak": 0.5, "layers": [{"wave": "square", "freq": 1500, "decay": 0.02}]}
})";

// parse returns an error text, empty on success. A bad text fails the test but does not stop it.
AudioClip clip(const char* text) {
    AudioClip c;
    EXPECT_EQ(AudioClip::parse(text, c), "") << text;
    return c;
}

// Holds rendered stereo sound and measures it over a span of seconds. Channel 0 is left, 1 is
// right, and a negative channel takes both.
struct Buffer {
    std::vector<float> pcm;  // interleaved left, right
    float peak(float from_s = 0, float to_s = 1e9f, int channel = -1) const {
        float p = 0;
        for (size_t i = first(from_s); i < last(to_s); ++i)
            if (channel < 0 || static_cast<int>(i % 2) == channel) p = std::max(p, std::fabs(pcm[i]));
        return p;
    }
    // Sums in double, since many small squares added in float would lose precision. A span without
    // samples gives 0 instead of dividing by zero.
    float rms(float from_s = 0, float to_s = 1e9f, int channel = -1) const {
        double sum = 0;
        size_t n = 0;
        for (size_t i = first(from_s); i < last(to_s); ++i)
            if (channel < 0 || static_cast<int>(i % 2) == channel) {
                sum += static_cast<double>(pcm[i]) * pcm[i];
                ++n;
            }
        return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0;
    }
    // Seconds until the last sample above the floor.
    float sounding_s(float floor = 1e-4f) const {
        // Walks back from the end. Halving the index turns an interleaved position into a stereo
        // frame: a last audible index of 47999 is frame 23999, so 24000 frames, or 0.5 s.
        for (size_t i = pcm.size(); i-- > 0;)
            if (std::fabs(pcm[i]) > floor) return static_cast<float>(i / 2 + 1) / rate;
        return 0;
    }
    // Doubling after the conversion to whole frames keeps the index even, so a span starts on a
    // left sample: 0.05 s is 2400 frames, index 4800. Negative times are raised to 0 first,
    // because they cannot be converted to an unsigned index.
    size_t first(float s) const { return std::min(pcm.size(), 2 * static_cast<size_t>(std::max(0.0f, s) * rate)); }
    // The exclusive end of a span. The default of 1e9 s is cut to 1e6 before the conversion and
    // then to the buffer's size, so it means "to the end".
    size_t last(float s) const { return std::min(pcm.size(), 2 * static_cast<size_t>(std::min(s, 1e6f) * rate)); }
};

class MixerTest : public MediaTest {
protected:
    // Static because it initialises the bank member, before the constructor's body runs. The
    // message reads errors[0] only when the check fails, which is when the list has an entry.
    static SoundBank load_bank() {
        SoundBank b;
        std::vector<std::string> errors;
        EXPECT_TRUE(b.load_text(test_bank, "test bank", errors));
        EXPECT_TRUE(errors.empty()) << errors[0];
        return b;
    }
    // No test here moves this camera; the positions given to sources are chosen relative to it.
    MixerTest() {
        auto& cam = world.create_object("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<Camera>();
    }

    // With an empty clip text the source keeps no clip of its own, which suits those that only use
    // play_once.
    AudioSource& source(const char* name, const char* clip_text = "", Vec3 at = {}) {
        auto& s = make<AudioSource>(name);
        s.object().transform().set_local_position(at);
        if (*clip_text) s.set_clip(clip(clip_text));
        return s;
    }

    // Steps the scene a frame at a time and pulls one frame's worth of sound after each,
    // in 5 ms buffers as a device would.
    Buffer listen(float seconds) {
        Buffer b;
        const int per_frame = static_cast<int>(frame_s * rate);
        // Adding a half rounds to the nearest frame, so a quotient just under 25 for 0.5 s still
        // gives 25 frames.
        const int frames = static_cast<int>(seconds / frame_s + 0.5f);
        for (int f = 0; f < frames; ++f) {
            // Publishing comes before the frame's four buffers of 240, so what a test changed just
            // before listening is heard from the first of them.
            mixer.publish();
            for (int done = 0; done < per_frame; done += 240) {
                const size_t at = b.pcm.size();
                // Growing the vector may move its storage, so the write pointer is taken afresh
                // after each resize.
                b.pcm.resize(at + 2 * 240);
                mixer.render(b.pcm.data() + at, 240);
            }
            world.step(frame_s);
        }
        return b;
    }

    // Declared before the mixer, which is constructed from it: members are initialised in this
    // order and destroyed in reverse.
    SoundBank bank = load_bank();
    AudioMixer mixer{world, bank, rate};
};

TEST_F(MixerTest, AShotIsABurstThatDiesAwayWithinItsClipOverTheAmbience) {
    auto& music = source("Music", "Wind:90");
    music.loop = true;
    music.volume = 0.6f;
    music.play();
    const Buffer before = listen(0.5f);
    auto& gun = source("Gun");
    gun.play_once(clip("Shot:0.4"));
    const Buffer shot = listen(0.6f);
    const float ambience = before.peak();
    EXPECT_GT(ambience, 0.01f);
    // The wind reaches at most about 0.2 * 0.6 = 0.12, so the bound is at most about 0.48, well
    // under the shot's own 0.9.
    EXPECT_GT(shot.peak(0, 0.05f), 4 * ambience);
    // By the end of its 0.4 s clip only the ambience is left.
    EXPECT_LT(shot.peak(0.35f, 0.4f), 1.5f * ambience);
    // Measured after the shot's clip has ended. The ambience is noise, so two stretches of it
    // agree only roughly, hence the wide tolerance.
    EXPECT_NEAR(shot.rms(0.45f, 0.6f), before.rms(), 0.35f * before.rms());
}

TEST_F(MixerTest, TheRealShotsStandWellAboveTheirAmbience) {
    SoundBank real;
    std::vector<std::string> errors;
    ASSERT_TRUE(real.load(std::string(FH_CONTENT_DIR) + "/sounds/bank.json", errors)) << errors[0];
    AudioMixer real_mixer(world, real, rate);
    // Renders the whole span in one call without stepping the world, unlike listen, so scene time
    // stands still meanwhile.
    auto render = [&](float seconds) {
        Buffer b;
        b.pcm.resize(2 * static_cast<size_t>(seconds * rate));
        real_mixer.publish();
        real_mixer.render(b.pcm.data(), static_cast<int>(b.pcm.size() / 2));
        return b;
    };
    for (const char* ambience : {"HuntAmbience:90", "MountainWind:90", "JungleAmbience:90", "IslandSurf:90"}) {
        for (const char* gun : {"RifleShot:0.4", "SniperShot:1.4", "ShotgunBlast:0.9"}) {
            SCOPED_TRACE(std::string(ambience) + " " + gun);
            auto& music = source("Music", ambience);
            music.loop = true;
            music.volume = 0.6f;
            music.play();
            const float quiet = render(2).peak();
            // Keeps the ratio below meaningful: against a silent ambience any shot would pass.
            EXPECT_GT(quiet, 0.02f);
            auto& g = source("Gun");
            g.play_once(clip(gun));
            const Buffer b = render(1.5f);
            EXPECT_GT(b.peak(0, 0.1f), 2.5f * quiet);
            // Both sources go before the next pair starts; music left over would raise the next
            // quiet level.
            world.destroy(music.object());
            world.destroy(g.object());
            world.step(frame_s);
        }
    }
}

TEST_F(MixerTest, MasterVolumeZeroLeavesOnlySourcesThatIgnoreIt) {
    auto& music = source("Music", "Hum:90");
    music.loop = true;
    music.play();
    auto& buttons = source("Buttons");
    buttons.ignore_listener_volume = true;
    media.audio.set_master_volume(0);
    EXPECT_EQ(listen(0.3f).peak(), 0.0f);
    buttons.play_once(clip("Click:0.2"));
    EXPECT_GT(listen(0.2f).peak(), 0.1f);
    media.audio.set_master_volume(0.5f);
    // The 0.2 s click is over by now, so only the hum is measured. The gain's short ramp at the
    // start falls within the 5% tolerance.
    const float half = listen(0.3f).rms();
    media.audio.set_master_volume(1);
    listen(0.1f);  // the gain moves over one buffer
    EXPECT_NEAR(listen(0.3f).rms(), 2 * half, 0.05f * half);
}

TEST_F(MixerTest, APausedListenerSilencesAllButSourcesThatIgnoreThePause) {
    auto& music = source("Music", "Hum:90");
    music.loop = true;
    music.play();
    auto& menu = source("Menu", "Hum:90");
    menu.loop = true;
    menu.ignore_listener_pause = true;
    menu.play();
    listen(0.2f);
    media.audio.set_paused(true);
    listen(0.1f);
    // Not held while a source that ignores the pause still plays; it becomes true further down,
    // once that one has stopped.
    EXPECT_FALSE(mixer.held_by_pause());
    menu.stop();
    EXPECT_EQ(listen(0.5f).peak(0.01f), 0.0f);  // after the stopped one's fade
    EXPECT_TRUE(mixer.held_by_pause());
    menu.play();
    EXPECT_GT(listen(0.3f).peak(0.1f), 0.4f);  // only the one that ignores the pause
    // Stopped before the pause is lifted, so what is heard afterwards can only be the music.
    menu.stop();
    media.audio.set_paused(false);
    EXPECT_GT(listen(0.3f).peak(0.1f), 0.4f);  // the held music goes on
}

TEST_F(MixerTest, ASourceTwiceAsFarIsHalfAsLoudAndOneToTheRightIsHeardOnTheRight) {
    auto heard = [&](Vec3 at) {
        auto& s = source("Raptor", "Hum:90", at);
        s.loop = true;
        s.spatial_blend = 1;
        s.play();
        // Thrown away, so that the measured half second does not include the start of the sound.
        listen(0.1f);
        const Buffer b = listen(0.5f);
        world.destroy(s.object());
        world.step(frame_s);
        return b;
    };
    const Buffer near = heard({0, 0, 20});
    const Buffer far = heard({0, 0, 40});
    // Twice the distance, half the level. Both places must lie beyond min_distance, within which
    // the level no longer rises.
    EXPECT_NEAR(far.rms() / near.rms(), 0.5f, 0.02f);
    const Buffer right = heard({20, 0, 0});
    EXPECT_GT(right.rms(0, 1e9f, 1), 0.1f);
    // Positive x is to the right, so channel 1 carries the sound and channel 0 less than a
    // hundredth of it.
    EXPECT_LT(right.rms(0, 1e9f, 0), 0.01f * right.rms(0, 1e9f, 1));
    const Buffer close = heard({0, 0, 3});  // within min_distance: full volume
    EXPECT_NEAR(close.peak(), 0.5f, 0.01f);
}

TEST_F(MixerTest, PitchTwoHalvesTheClip) {
    auto& s = source("Voice", "Tone:0.5");
    s.play();
    const float normal = listen(0.8f).sounding_s();
    EXPECT_NEAR(normal, 0.5f, 0.01f);
    s.pitch = 2;
    // The first clip has ended within the 0.8 s listened to, so this play starts the same source
    // again from the beginning.
    s.play();
    const float fast = listen(0.8f).sounding_s();
    EXPECT_NEAR(fast, 0.25f, 0.01f);
}

TEST_F(MixerTest, FiftyShotsAtOnceStayUnderFullScale) {
    for (int i = 0; i < 50; ++i) source(("Gun" + std::to_string(i)).c_str()).play_once(clip("Shot:0.4"));
    const Buffer b = listen(0.5f);
    // Fifty equal shots peaking at 0.9 could add up to 45, far past full scale.
    EXPECT_LE(b.peak(), AudioMixer::limit + 1e-6f);
    // The mix must also stay loud: holding the limit by turning everything far down would fail
    // here.
    EXPECT_GT(b.peak(), 0.9f);
}

TEST_F(MixerTest, AStoppedSoundFadesOutAndAnEndedOneDoesNotStartAgain) {
    auto& s = source("Voice", "Hum:90");
    s.loop = true;
    s.play();
    listen(0.2f);
    s.stop();
    const Buffer b = listen(0.2f);
    EXPECT_LT(b.peak(0.01f), 1e-6f);  // one buffer of fade, then silence
    // The mixer ends a clip at its length even when the scene notices a frame later.
    auto& t = source("Short", "Tone:0.5");
    t.play();
    // The hum was stopped above and has faded, so the last audible sample belongs to the tone.
    const Buffer c = listen(1.0f);
    EXPECT_NEAR(c.sounding_s(), 0.5f, 0.01f);
}

TEST_F(MixerTest, RenderingAllocatesNothing) {
    for (int i = 0; i < 32; ++i) {
        auto& s = source(("S" + std::to_string(i)).c_str(), "Hum:90", {static_cast<float>(i), 0, 10});
        s.loop = true;
        // A half blend at a different place for each source brings the positional part of the
        // mixing into the count too.
        s.spatial_blend = 0.5f;
        s.play();
    }
    std::vector<float> out(2 * 4096);
    mixer.publish();
    // One round before counting lets first-time allocations happen. The 4096-frame render is not
    // warmed up, so a buffer grown on demand for it would be counted.
    mixer.render(out.data(), 240);
    const long before = test::allocations();
    for (int i = 0; i < 20; ++i) {
        mixer.publish();
        mixer.render(out.data(), 240);
        mixer.render(out.data(), 4096);
    }
    EXPECT_EQ(test::allocations() - before, 0);
}

TEST_F(MixerTest, TheDeviceThreadRendersWhileTheSceneStartsAndStopsSounds) {
    std::vector<AudioSource*> guns;
    for (int i = 0; i < 8; ++i) guns.push_back(&source(("Gun" + std::to_string(i)).c_str(), "Hum:90", {0, 0, 5}));
    std::atomic<bool> done{false};
    std::atomic<long> buffers{0};
    // Plain variables, written only by the device thread and read by the test only after join,
    // which orders the accesses. The counter and the stop flag are shared while both threads run,
    // so they are atomic.
    float loudest = 0;
    bool finite = true;
    std::thread device([&] {
        std::vector<float> out(2 * 240);
        while (!done.load()) {
            mixer.render(out.data(), 240);
            for (float x : out) {
                finite = finite && std::isfinite(x);
                loudest = std::max(loudest, std::fabs(x));
            }
            buffers.fetch_add(1);
        }
    });
    for (int f = 0; f < 300; ++f) {
        // The gun changes every frame while the actions come every 3rd, 5th and 7th, so starts and
        // stops fall on different guns and sometimes together: frame 15 does a shot and a play,
        // frame 21 a shot and a stop.
        AudioSource& g = *guns[static_cast<size_t>(f) % guns.size()];
        if (f % 3 == 0) g.play_once(clip("Shot:0.4"));
        if (f % 5 == 0) g.play();
        if (f % 7 == 0) g.stop();
        g.pitch = 0.5f + 0.01f * static_cast<float>(f % 100);
        world.step(frame_s);
        // Let the device render at least once a frame, however busy the machine is.
        const long seen = buffers.load();
        while (buffers.load() == seen) std::this_thread::yield();
    }
    done = true;
    // Must come before the checks below, which read what the device thread wrote.
    device.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(loudest, 0.1f);
    EXPECT_LE(loudest, AudioMixer::limit + 1e-6f);
}

TEST(SoundBankTest, RecipesThatCannotWorkAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each expected text is a fragment of the first error. "bank" is the name passed to load_text,
    // followed by the path to the faulty value, such as A.layers[0].wave.
    const Case cases[] = {
        {R"({"A": {"seconds": 1, "layers": [{"wave": "hiss"}]}})", "bank: A.layers[0].wave: expected one of"},
        {R"({"A": {"seconds": 1, "layers": [{"frq": 3}]}})", "bank: A.layers[0].frq: unknown field"},
        {R"({"A": {"layers": [{}]}})", "bank: A.seconds: missing"},
        {R"({"A": {"seconds": -1, "layers": [{}]}})", "bank: A.seconds: -1 is outside"},
        {R"({"A": {"seconds": 1, "layers": [{"notes": [[0, 60]]}]}})", "bank: A.layers[0].notes[0]: expected [start"},
        {R"({"A": {"seconds": 1, "layers": [{"lowpass_end": 300}]}})", "A.layers[0].lowpass_end: needs a lowpass"},
        {R"({"A": 3})", "bank: A: expected a recipe"},
        {R"({"B": {"seconds": 1, "layers": [{}]}, "B": {"seconds": 2, "layers": [{}]}})", "bank: B: named twice"},
        {R"([1, 2])", "bank: a sound bank is"},
        {R"({"A": {)", "bank: malformed JSON"},
    };
    for (const Case& c : cases) {
        SoundBank b;
        std::vector<std::string> errors;
        EXPECT_FALSE(b.load_text(c.text, "bank", errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // A refused text must not leave its recipe behind in the bank.
        EXPECT_EQ(b.find("A"), nullptr);
    }
}

TEST(SoundBankTest, AClipNamesASoundByWhatStandsBeforeTheColon) {
    SoundBank b;
    std::vector<std::string> errors;
    ASSERT_TRUE(b.load_text(R"({"Roar": {"seconds": 1, "layers": [{"wave": "saw", "freq": 100}]}})", "bank.json", errors));
    EXPECT_EQ(b.check_clip("Roar:2.5"), "");
    // An empty clip text names no sound, so it is not an error.
    EXPECT_EQ(b.check_clip(""), "");
    EXPECT_EQ(b.check_clip("Howl:1"), "no sound recipe for clip \"Howl\" in bank.json; add one there");
    ASSERT_NE(b.find("Roar"), nullptr);
    EXPECT_TRUE(b.find("Roar")->samples.empty());  // made when something is going to play them
    b.make_sounds();
    // One second at the bank's rate gives exactly that many samples, so a sound is stored as a
    // single channel.
    EXPECT_EQ(b.find("Roar")->samples.size(), static_cast<size_t>(SoundBank::rate));
    SoundBank none;
    // The load fails, yet the bank keeps the path, which the message below quotes.
    none.load("/nonexistent/bank.json", errors);
    EXPECT_EQ(none.check_clip("Roar:1"), "clip \"Roar\": no sound bank to make it from (/nonexistent/bank.json)");
}

TEST(SoundBankTest, ALoopingSoundJoinsItsEndToItsStart) {
    SoundBank b;
    std::vector<std::string> errors;
    ASSERT_TRUE(b.load_text(R"({"Wind": {"seconds": 2, "loop": true, "layers": [{"wave": "noise", "lowpass": 400}]}})",
                            "bank", errors));
    b.make_sounds();
    const auto& s = b.find("Wind")->samples;
    float largest_step = 0;
    for (size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::fabs(s[i] - s[i - 1]));
    // When the loop wraps, the last sample is followed by the first. That jump is held to twice
    // the largest step inside the sound, since a bigger one would be heard as a click.
    EXPECT_LE(std::fabs(s.front() - s.back()), 2 * largest_step);
}

}  // namespace
