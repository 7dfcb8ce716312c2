#pragma once
// The audio side of a run: the listener's pause switch and master volume, the live
// sources it advances each frame in unscaled time, and a record of the sounds started.
// Components reach it with world().find_system<AudioSystem>().

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace fh {

class AudioSource;
struct AudioClip;

// One sound that was started.
struct SoundStarted {
    std::string clip;
    float volume = 0;   // the source's volume, × the scale of a one-shot
    double time_s = 0;  // unscaled time of the start
    bool one_shot = false;
    ObjectRef source;
};

class AudioSystem : public System {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The listener.
    bool paused() const { return paused_; }
    void set_paused(bool p) { paused_ = p; }
    float master_volume() const { return master_volume_; }
    void set_master_volume(float v);  // clamped to 0..1

    void before_frame(float unscaled_dt) override;
    // Every scene starts at full volume and unpaused, whatever the last one left (its
    // game-over panel mutes); the new scene's sound settings apply their own level.
    void scene_starting() override;

    // Live sources, in no particular order.
    const std::vector<AudioSource*>& sources() const { return sources_; }

    // The last record_capacity sounds started, oldest first.
    static constexpr size_t record_capacity = 64;
    size_t record_size() const;
    // Null (with a log line) when i is out of range.
    const SoundStarted* record_at(size_t i) const;
    size_t sounds_started() const { return record_total_; }  // ever, not only those kept
    // Whether a sound of this clip is in the record.
    bool was_started(std::string_view clip) const;
    void clear_record();

    // Used by AudioSource.
    void add(AudioSource& s);
    void remove(AudioSource& s);
    void note_started(const AudioSource& s, const AudioClip& clip, float volume, bool one_shot);
    // Rises with every sound started, so a mixer tells one play from the next.
    std::uint64_t next_serial() { return ++serial_; }

private:
    bool paused_ = false;
    float master_volume_ = 1;
    std::vector<AudioSource*> sources_;
    std::array<SoundStarted, record_capacity> record_;
    size_t record_total_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace fh
