/*
 * Keeps the playback state of one source: its own clip with a position, and up to max_one_shots
 * one-shots with time left. It produces no samples; it tracks what is sounding and for how much
 * longer. on_enable registers the source with the AudioSystem, whose before_frame then calls
 * advance, and on_disable ends the sounds and unregisters it. Both ways of starting a sound pass
 * through can_play, take a fresh serial from the system and enter the start in its record.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/media/AudioSystem.h"

namespace fh {

namespace {
constexpr float end_epsilon = 1e-4f;  // fixed frame times add up a hair short of a length
}

const TypeInfo& AudioSource::static_type() {
    return define_type<AudioSource>("AudioSource", [](auto& t) {
        t.template base<Component>();
        t.field("clip", &AudioSource::clip_);
        t.field("volume", &AudioSource::volume);
        t.field("pitch", &AudioSource::pitch);
        t.field("loop", &AudioSource::loop);
        t.field("spatial_blend", &AudioSource::spatial_blend);
        t.field("ignore_listener_volume", &AudioSource::ignore_listener_volume);
        t.field("ignore_listener_pause", &AudioSource::ignore_listener_pause);
        t.field("play_on_start", &AudioSource::play_on_start);
        t.field("mute", &AudioSource::mute);
        t.field("min_distance", &AudioSource::min_distance);
        t.field("max_distance", &AudioSource::max_distance);
        t.op("play", &AudioSource::play);
        t.op("stop", &AudioSource::stop);
    });
}

void AudioSource::set_clip(const AudioClip& c) {
    if (c == clip_) return;
    clip_ = c;
    playing_ = false;
    time_s_ = 0;
}

// Misuse is logged and refused; an empty clip is silence and needs no word.
bool AudioSource::can_play(const AudioClip& c, const char* what) {
    // Tested first, so an empty clip is turned away without using up the single no-system warning.
    if (c.empty()) return false;
    if (!system_) {
        if (!warned_no_system_) {
            warned_no_system_ = true;
            log_line("AudioSource on " + object().path() + ": " + what + " " + c.name +
                     (active_and_enabled() ? ": no audio system; nothing plays" : ": not enabled; nothing plays"));
        }
        return false;
    }
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!(c.length_s > 0)) {
        log_line("AudioSource on " + object().path() + ": clip " + c.name + " has no length");
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!can_play(clip_, "play")) return;
    playing_ = true;
    // A restart of the same clip gets a new serial too, which is how it can be told from the
    // earlier play.
    serial_ = system_->next_serial();
    time_s_ = 0;
    // The record gets the authored volume; mute and master volume are not applied to it.
    system_->note_started(*this, clip_, volume, false);
}

void AudioSource::play_once(const AudioClip& c, float volume_scale) {
    if (!can_play(c, "play once")) return;
    OneShot* slot = nullptr;
    if (shot_count_ < max_one_shots) {
        slot = &shots_[shot_count_++];
    } else {
        // Reached only with every slot in use, so searching the whole array compares live sounds
        // only. With 0.4, 1.2, 0.1 and 2.0 s left, the third is overwritten.
        slot = &*std::min_element(shots_.begin(), shots_.end(),
                                  [](const OneShot& a, const OneShot& b) { return a.remaining_s < b.remaining_s; });
    }
    slot->clip = c;  // reuses the slot's string storage
    slot->serial = system_->next_serial();
    slot->volume_scale = volume_scale;
    slot->remaining_s = c.length_s;
    system_->note_started(*this, c, volume * volume_scale, true);
}

void AudioSource::stop() {
    playing_ = false;
    time_s_ = 0;
    shot_count_ = 0;
}

float AudioSource::effective_volume() const {
    if (mute) return 0;
    float v = std::clamp(volume, 0.0f, 1.0f);
    if (!ignore_listener_volume && system_) v *= system_->master_volume();
    return v;
}

void AudioSource::on_enable() {
    // The system must be found before play(), because can_play refuses while system_ is null.
    system_ = world().find_system<AudioSystem>();
    if (system_) system_->add(*this);
    if (play_on_start) play();
}

void AudioSource::on_disable() {
    stop();
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

void AudioSource::advance(float dt, bool listener_paused) {
    if (listener_paused && !ignore_listener_pause) return;
    // Only the size of the pitch counts: at pitch -2 a 0.02 s frame uses up 0.04 s, and at pitch 0
    // sounds hold their place.
    const float step = dt * std::fabs(pitch);
    if (playing_) {
        time_s_ += step;
        if (time_s_ + end_epsilon >= clip_.length_s) {
            if (loop) {
                time_s_ = std::fmod(time_s_, clip_.length_s);
                // fmod leaves a time just short of the end alone: 2.49995 in a 2.5 s clip stays
                // put, so it is moved to 0 here. A time of 2.6 has already become 0.1.
                if (time_s_ + end_epsilon >= clip_.length_s) time_s_ = 0;
            } else {
                playing_ = false;
                time_s_ = 0;
            }
        }
    }
    for (int i = 0; i < shot_count_;) {
        OneShot& s = shots_[i];
        s.remaining_s -= step;
        if (s.remaining_s > end_epsilon) {
            ++i;
            continue;
        }
        // The last live shot takes the ended one's place and i stays put, so the moved shot still
        // gets its own step this frame. Order among one-shots is not kept.
        --shot_count_;
        if (i != shot_count_) std::swap(s, shots_[shot_count_]);  // keeps both strings' storage
    }
}

}  // namespace fh
