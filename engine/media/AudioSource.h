#pragma once
// A place sounds come from: one clip of its own plus a few one-shot sounds on top.
//
//   {"type": "AudioSource", "clip": "Roar:2.5", "volume": 0.8, "pitch": 1, "loop": false,
//    "spatial_blend": 1, "ignore_listener_volume": false, "ignore_listener_pause": false,
//    "play_on_start": false, "mute": false, "min_distance": 10, "max_distance": 500}
//
// Sounds run in unscaled time × pitch: a clip that does not loop is over after its length
// even at time scale 0. While the listener is paused (AudioSystem) they hold their place,
// unless the source ignores the listener's pause.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

namespace fh {

class AudioSystem;

class AudioSource : public Component {
    FH_COMPONENT(AudioSource)
public:
    // Authored.
    float volume = 1;                     // 0..1
    float pitch = 1;                      // playback rate; also how fast sounds run out
    bool loop = false;                    // the source's own clip wraps round
    float spatial_blend = 0;              // 0 flat, 1 fully placed in the scene
    bool ignore_listener_volume = false;  // the master volume leaves it alone (music)
    bool ignore_listener_pause = false;   // plays on while the listener is paused
    bool play_on_start = false;           // plays its clip whenever it comes live
    bool mute = false;                    // silent, but time runs as if heard
    float min_distance = 10;              // m: placed sounds are at full volume this near
    float max_distance = 500;             // m: and grow no quieter beyond this

    const AudioClip& clip() const { return clip_; }
    // Another clip stops what the source is playing; the same clip leaves it playing.
    void set_clip(const AudioClip& c);

    // The source's clip from its start; without a clip nothing plays.
    void play();
    // A sound of its own at volume × volume_scale; does not touch the source's clip.
    void play_once(const AudioClip& c, float volume_scale = 1);
    // Ends the clip and every one-shot.
    void stop();
    // The clip or any one-shot is sounding (or held by the listener's pause).
    bool is_playing() const { return playing_ || shot_count_ > 0; }
    bool clip_playing() const { return playing_; }
    int one_shots_playing() const { return shot_count_; }
    float time_s() const { return time_s_; }  // position in the clip, s at pitch 1
    // What the mixer applies to the clip: volume, mute and the master volume.
    float effective_volume() const;

    void on_enable() override;
    void on_disable() override;

    static constexpr int max_one_shots = 4;  // a fifth replaces the one nearest its end

private:
    friend class AudioSystem;
    friend class AudioMixer;
    struct OneShot {
        AudioClip clip;
        std::uint64_t serial = 0;  // tells the mixer one play from the next
        float volume_scale = 1;
        float remaining_s = 0;
    };
    bool can_play(const AudioClip& c, const char* what);
    void advance(float dt, bool listener_paused);

    AudioClip clip_;  // authored
    bool playing_ = false;
    std::uint64_t serial_ = 0;  // of the clip's latest play()
    float time_s_ = 0;
    std::array<OneShot, max_one_shots> shots_{};
    int shot_count_ = 0;
    AudioSystem* system_ = nullptr;
    size_t system_slot_ = 0;
    bool warned_no_system_ = false;
};

}  // namespace fh
