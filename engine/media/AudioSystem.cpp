/*
 * Drives the registered sources once per frame and logs started sounds in a fixed ring. Sources
 * add and remove themselves, and each remembers its index in sources_, so removal needs no search.
 * record_total_ counts starts since the last clear, and both the ring's write position and its
 * oldest entry are derived from it.
 */
#include "engine/media/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"

namespace fh {

AudioSystem::AudioSystem() {
    sources_.reserve(256);
    // Room for ordinary clip names, so recording a sound does not allocate.
    for (auto& r : record_) r.clip.reserve(48);
}

// Sources outliving the system must not call back into it.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::set_master_volume(float v) { master_volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSystem::scene_starting() {
    paused_ = false;
    master_volume_ = 1;
}

void AudioSystem::before_frame(float unscaled_dt) {
    // Idle sources are skipped; the pause flag is passed on because each source decides whether to
    // obey it.
    for (AudioSource* s : sources_)
        if (s->playing_ || s->shot_count_ > 0) s->advance(unscaled_dt, paused_);
}

size_t AudioSystem::record_size() const { return std::min(record_total_, record_capacity); }

const SoundStarted* AudioSystem::record_at(size_t i) const {
    if (i >= record_size()) {
        log_line("sound record: no entry " + std::to_string(i) + " of " + std::to_string(record_size()));
        return nullptr;
    }
    // After 70 starts the size is 64 and the oldest is 6, so entry 0 is slot 6 and entry 63 is
    // slot 69 % 64 = 5.
    size_t oldest = record_total_ - record_size();
    return &record_[(oldest + i) % record_capacity];
}

bool AudioSystem::was_started(std::string_view clip) const {
    // Scans in slot order, since only presence matters; slots below record_size() are the filled
    // ones.
    for (size_t i = 0, n = record_size(); i < n; ++i)
        if (record_[i].clip == clip) return true;
    return false;
}

void AudioSystem::clear_record() { record_total_ = 0; }

void AudioSystem::add(AudioSource& s) {
    s.system_slot_ = sources_.size();
    sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) {
    size_t slot = s.system_slot_;
    assert(slot < sources_.size() && sources_[slot] == &s && "removing a source that is not registered");
    // Keeps the list intact in builds where assert compiles to nothing.
    if (slot >= sources_.size() || sources_[slot] != &s) return;
    // The last source fills the gap and its stored slot must follow, or its own removal would
    // miss. Removing the last one just assigns it to itself before the pop.
    sources_[slot] = sources_.back();
    sources_[slot]->system_slot_ = slot;
    sources_.pop_back();
}

void AudioSystem::note_started(const AudioSource& s, const AudioClip& clip, float volume, bool one_shot) {
    SoundStarted& r = record_[record_total_ % record_capacity];
    r.clip.assign(clip.name);
    r.volume = volume;
    r.time_s = s.world().clock().unscaled_now();
    r.one_shot = one_shot;
    r.source = ObjectRef(&s.object());
    ++record_total_;
}

}  // namespace fh
