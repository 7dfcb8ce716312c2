#pragma once
// Renders what the scene's audio sources are playing into interleaved stereo float PCM.
//
// Two sides on two threads. The scene side, publish(), runs once a frame after the
// scripts (as the world's end-of-frame step) and writes a snapshot of the sounding voices
// (clip, gains, rate, held by the pause) into a triple buffer. The device side, render(),
// takes the newest snapshot with one atomic exchange and mixes: each voice keeps its own
// play position, resampled by pitch, so the device hears sample-exact sound between
// frames. render() allocates nothing and takes no lock.
//
// Gains: the source's volume × the listener's master volume (unless the source ignores
// it) × the one-shot's scale; mute is silence with time running. A source with a spatial
// blend b is heard (1 − b) flat and b placed: min_distance / distance beyond its
// min_distance (no quieter than at max_distance), panned by where it lies left or right
// of the main camera. A limiter on the sum keeps every sample within full scale.

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/media/SoundBank.h"

namespace fh {

class AudioSystem;

class AudioMixer : public System {
public:
    static constexpr int max_voices = 256;
    static constexpr float limit = 0.98f;  // the limiter's ceiling, of full scale

    // Attaches itself to the world's end-of-frame step and has the bank make its sounds;
    // the bank must outlive it and stay as it is.
    AudioMixer(World& world, SoundBank& bank, int device_rate = SoundBank::rate);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int device_rate() const { return device_rate_; }

    // Scene side.
    void end_of_frame() override { publish(); }
    void publish();
    int voices_published() const { return published_count_; }
    // The listener is paused and nothing that ignores the pause sounds: a device may rest.
    bool held_by_pause() const { return held_by_pause_; }

    // Device side: `frames` stereo frames, left then right, into out.
    void render(float* out, int frames);

    // Left and right gain of a placed sound: distance in metres, pan −1 (left) … 1 (right).
    static void placed_gains(float distance, float pan, float min_distance, float max_distance, float& left,
                             float& right);

private:
    struct Voice {  // what the scene side says a sound is doing
        std::uint64_t serial = 0;  // one play of a clip or one one-shot
        const SoundBank::Sound* sound = nullptr;
        float gain_l = 0, gain_r = 0;
        float step = 1;        // sound samples per device frame
        double start = 0;      // where a voice heard for the first time starts, in sound samples
        double end = 0;        // the clip's authored length, in sound samples
        bool loop = false;     // wraps at end
        bool held = false;     // paused by the listener: keeps its place, silent
    };
    struct Snapshot {
        std::array<Voice, max_voices> voices;
        int count = 0;
    };
    struct Playing {  // what the device side is doing with a voice
        Voice v;
        double pos = 0;
        float gain_l = 0, gain_r = 0;  // now; moves to v's gains over a buffer
        bool leaving = false;          // gone from the scene: fades out, then goes
        bool finished = false;
    };

    void take_snapshot();
    void mix(float* out, int frames);

    World& world_;
    const SoundBank& bank_;
    const int device_rate_;
    const float rate_ratio_;  // bank rate / device rate

    // Triple buffer: the scene side fills back_, the device side reads front_.
    std::array<Snapshot, 3> slots_;
    static constexpr unsigned fresh_bit = 4;
    std::atomic<unsigned> middle_{1};
    int back_ = 0;  // scene side only
    int published_count_ = 0;
    bool held_by_pause_ = false;
    bool warned_missing_ = false, warned_full_ = false;

    // Device side only.
    int front_ = 2;
    std::array<Playing, max_voices> playing_{};
    std::array<Playing, max_voices> merged_{};
    int playing_count_ = 0;
    std::uint64_t newest_serial_ = 0;  // voices not newer than this and not playing have ended
    float limiter_env_ = 0;
    float limiter_release_ = 0;
    static constexpr int chunk = 512;
    std::array<float, 2 * chunk> mixbuf_{};
};

}  // namespace fh
