/*
 * Carries sounding voices from the scene to the audio device. publish() walks the AudioSystem's
 * sources, works out gains, step and place for each voice, sorts them by serial and swaps the
 * finished slot into middle_. render() swaps the newest slot out, merges it by serial into
 * playing_, mixes in chunks and drops what has ended. At any time back_, middle_ and front_ name
 * three different slots, so neither side touches the one the other is using; this needs one
 * publishing thread and one rendering thread.
 */
#include "engine/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/Camera.h"

namespace fh {

namespace {
// Time in which the limiter's envelope falls to 1/e, about 37%, once the peak has passed.
constexpr float limiter_release_s = 0.15f;
}

AudioMixer::AudioMixer(World& world, SoundBank& bank, int device_rate)
    : world_(world),
      bank_(bank),
      device_rate_(std::max(device_rate, 1000)),
      rate_ratio_(static_cast<float>(SoundBank::rate) / static_cast<float>(device_rate_)),
      limiter_release_(std::exp(-1.0f / (limiter_release_s * static_cast<float>(device_rate_)))) {
    // The sounds are made before the world can call publish(), which looks them up. This uses the
    // parameter because bank_ is const.
    bank.make_sounds();
    world_.add_system(this);
}

AudioMixer::~AudioMixer() { world_.remove_system(this); }

void AudioMixer::placed_gains(float distance, float pan, float min_distance, float max_distance, float& left,
                              float& right) {
    // The floor keeps near above 0, so the division below is always defined, and far is never less
    // than near, as clamp requires.
    const float near = std::max(min_distance, 0.01f);
    const float far = std::max(max_distance, near);
    const float d = std::clamp(distance, near, far);
    // With min 2 and max 10, a distance of 4 gives 0.5 and anything past 10 gives 0.2. Pan 0.5
    // then leaves the right at 0.5 and halves the left to 0.25: panning lowers the far side and
    // never boosts the near one.
    const float a = near / d;
    pan = std::clamp(pan, -1.0f, 1.0f);
    left = a * std::min(1.0f, 1 - pan);
    right = a * std::min(1.0f, 1 + pan);
}

// ---- scene side ----

void AudioMixer::publish() {
    Snapshot& snap = slots_[static_cast<size_t>(back_)];
    snap.count = 0;
    bool anything_free = false;
    // Without an audio system an empty snapshot still goes out, and the device side fades out
    // whatever it was playing.
    const AudioSystem* system = world_.find_system<AudioSystem>();
    const bool paused = system && system->paused();
    if (system) {
        const Camera* ear = Camera::main(world_);
        const Vec3 ear_at = ear ? ear->object().transform().position() : Vec3{};
        const Vec3 ear_right = ear ? ear->object().transform().right() : Vec3::right();
        for (const AudioSource* s : system->sources()) {
            if (!s->is_playing()) continue;
            const bool held = paused && !s->ignore_listener_pause;
            anything_free = anything_free || !held;
            const float volume = s->effective_volume();
            float gl = 1, gr = 1;
            const float blend = std::clamp(s->spatial_blend, 0.0f, 1.0f);
            if (blend > 0 && ear) {
                const Vec3 to = s->object().transform().position() - ear_at;
                const float d = to.length();
                // The sine of the angle off straight ahead, for a unit right vector. A source
                // practically at the ear has no direction and is centred, which also avoids
                // dividing by 0.
                const float pan = d > 1e-4f ? dot(to, ear_right) / d : 0;
                float pl = 0, pr = 0;
                placed_gains(d, pan, s->min_distance, s->max_distance, pl, pr);
                // At blend 0.5 a placed gain of 0.2 becomes 0.5 + 0.1 = 0.6.
                gl = (1 - blend) + blend * pl;
                gr = (1 - blend) + blend * pr;
            }
            // Only the size of the pitch counts here, so a negative pitch plays forwards.
            const float step = std::fabs(s->pitch) * rate_ratio_;
            auto add = [&](std::uint64_t serial, const AudioClip& clip, float scale, double at_s, bool loop) {
                const SoundBank::Sound* sound = bank_.find(clip.name);
                if (!sound || sound->samples.empty()) {
                    if (!warned_missing_) {
                        warned_missing_ = true;
                        log_line("sound: no recipe for clip " + clip.name + " (on " + s->object().path() +
                                 "); such clips stay silent");
                    }
                    return;
                }
                if (snap.count == max_voices) {
                    if (!warned_full_) {
                        warned_full_ = true;
                        log_line("sound: more than " + std::to_string(max_voices) + " voices at once; the rest stay silent");
                    }
                    return;
                }
                Voice& v = snap.voices[static_cast<size_t>(snap.count++)];
                v.serial = serial;
                v.sound = sound;
                v.gain_l = gl * volume * scale;
                v.gain_r = gr * volume * scale;
                v.step = step;
                v.start = at_s * SoundBank::rate;
                v.end = static_cast<double>(clip.length_s) * SoundBank::rate;
                v.loop = loop;
                v.held = held;
            };
            if (s->playing_) add(s->serial_, s->clip_, 1, s->time_s_, s->loop);
            for (int i = 0; i < s->shot_count_; ++i) {
                const auto& shot = s->shots_[static_cast<size_t>(i)];
                // A one-shot stores the time it has left: 2.0 s remaining of a 2.5 s clip starts
                // it 0.5 s in. One-shots do not loop.
                add(shot.serial, shot.clip, shot.volume_scale, shot.clip.length_s - shot.remaining_s, false);
            }
        }
    }
    // take_snapshot() merges in one pass and relies on this order.
    std::sort(snap.voices.begin(), snap.voices.begin() + snap.count,
              [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
    published_count_ = snap.count;
    // Also true when paused with nothing playing at all.
    held_by_pause_ = paused && !anything_free;
    // Hands over the filled slot marked fresh and takes back whichever slot was in the middle,
    // read or not. With back_ 0 and middle_ 1, middle_ becomes 4 and back_ becomes 1; the mask
    // strips the mark. An unread older snapshot is simply overwritten later.
    back_ = static_cast<int>(middle_.exchange(static_cast<unsigned>(back_) | fresh_bit) & 3u);
}

// ---- device side ----

// Merges the newest snapshot into what is playing; both run in rising serials.
void AudioMixer::take_snapshot() {
    // A cheap look that orders nothing; the exchange below is what makes the slot's contents
    // visible to this thread.
    if (!(middle_.load(std::memory_order_relaxed) & fresh_bit)) return;
    front_ = static_cast<int>(middle_.exchange(static_cast<unsigned>(front_)) & 3u);
    const Snapshot& snap = slots_[static_cast<size_t>(front_)];
    int a = 0, b = 0, n = 0;
    std::uint64_t newest = newest_serial_;
    // With serials 3 and 5 playing and 5 and 6 in the snapshot, 3 starts leaving, 5 is updated and
    // 6 starts.
    while (a < playing_count_ || b < snap.count) {
        Playing* p = a < playing_count_ ? &playing_[static_cast<size_t>(a)] : nullptr;
        const Voice* v = b < snap.count ? &snap.voices[static_cast<size_t>(b)] : nullptr;
        Playing& out = merged_[static_cast<size_t>(n)];
        if (p && (!v || p->v.serial < v->serial)) {
            out = *p;  // the scene stopped it
            out.leaving = true;
            ++a;
            ++n;
        } else if (p && v && p->v.serial == v->serial) {
            // Position and current gains are kept and v->start is ignored, so an update does not
            // make the sound jump; the new gains become targets for mix().
            out = *p;
            out.v = *v;
            ++a;
            ++b;
            ++n;
        } else {
            ++b;
            newest = std::max(newest, v->serial);
            if (v->serial <= newest_serial_) continue;  // it ended here before the scene noticed
            out = Playing{};
            out.v = *v;
            out.pos = v->start;
            // A new voice starts at its full gain, without a ramp, so its attack is not softened.
            out.gain_l = v->gain_l;
            out.gain_r = v->gain_r;
            ++n;
        }
    }
    newest_serial_ = newest;
    std::copy(merged_.begin(), merged_.begin() + n, playing_.begin());
    playing_count_ = n;
}

void AudioMixer::render(float* out, int frames) {
    take_snapshot();
    while (frames > 0) {
        // mixbuf_ holds one chunk: 1200 frames are mixed as 512, 512 and 176.
        const int n = std::min(frames, chunk);
        mix(out, n);
        out += 2 * n;
        frames -= n;
    }
    // Voices that ended or faded out go; the order stays.
    int kept = 0;
    for (int i = 0; i < playing_count_; ++i) {
        const Playing& p = playing_[static_cast<size_t>(i)];
        if (p.finished || (p.leaving && p.gain_l == 0 && p.gain_r == 0)) continue;
        playing_[static_cast<size_t>(kept++)] = p;
    }
    playing_count_ = kept;
}

void AudioMixer::mix(float* out, int frames) {
    float* buf = mixbuf_.data();
    std::fill(buf, buf + 2 * frames, 0.0f);
    // Gains move in equal steps per frame across this chunk, which avoids clicks: from 1 to 0 over
    // 512 frames is 1/512 each.
    const float ramp = 1.0f / static_cast<float>(frames);
    for (int k = 0; k < playing_count_; ++k) {
        Playing& p = playing_[static_cast<size_t>(k)];
        if (p.finished) continue;
        const float target_l = p.leaving ? 0 : p.v.gain_l;
        const float target_r = p.leaving ? 0 : p.v.gain_r;
        if (p.v.held) {
            // A held voice is already silent and needs no fade; zero gains let render() drop it.
            if (p.leaving) p.gain_l = p.gain_r = 0;
            continue;
        }
        const float* s = p.v.sound->samples.data();
        const size_t s_len = p.v.sound->samples.size();
        const double len = static_cast<double>(s_len);
        const bool sound_loops = p.v.sound->loop;
        // A clip with no length of its own ends where its samples do.
        const double end = p.v.end > 0 ? p.v.end : len;
        const float dl = (target_l - p.gain_l) * ramp, dr = (target_r - p.gain_r) * ramp;
        float gl = p.gain_l, gr = p.gain_r;
        double pos = p.pos;
        const double step = p.v.step;
        for (int i = 0; i < frames; ++i) {
            // The clip ends (or wraps) at its authored length; a sound that does not
            // repeat is silent past its own length.
            if (pos >= end) {
                if (!p.v.loop) {
                    p.finished = true;
                    break;
                }
                // The remainder carries the overshoot into the next round, so the loop keeps time
                // at any step.
                pos = std::fmod(pos, end);
            }
            float sample = 0;
            if (sound_loops) {
                const double x = pos >= len ? std::fmod(pos, len) : pos;
                const size_t i0 = static_cast<size_t>(x);
                // The last sample blends into the first, which keeps a repeating sound smooth
                // across its seam.
                const size_t i1 = i0 + 1 < s_len ? i0 + 1 : 0;
                sample = s[i0] + (s[i1] - s[i0]) * static_cast<float>(x - static_cast<double>(i0));
            } else if (pos < len - 1) {
                // The bound of len - 1 guarantees that the sample at i0 + 1 exists.
                const size_t i0 = static_cast<size_t>(pos);
                sample = s[i0] + (s[i0 + 1] - s[i0]) * static_cast<float>(pos - static_cast<double>(i0));
            } else if (!p.v.loop) {
                // A looping clip does not finish here: it stays silent until end and then wraps.
                // With 1000 samples in a clip of 1500, positions from 999 up to 1500 are silent.
                p.finished = true;
                break;
            }
            gl += dl;
            gr += dr;
            buf[2 * i] += sample * gl;
            buf[2 * i + 1] += sample * gr;
            pos += step;
        }
        p.pos = pos;
        // The exact target is stored, not gl, because rounding could leave a trace and render()
        // drops a leaving voice only when its gains equal 0.
        p.gain_l = target_l;
        p.gain_r = target_r;
    }
    // Limiter: instant attack, so no sample passes the ceiling; a slow release.
    float env = limiter_env_;
    for (int i = 0; i < frames; ++i) {
        float l = buf[2 * i], r = buf[2 * i + 1];
        // A NaN or infinite sample would otherwise get into the envelope, which lasts from one
        // buffer to the next.
        if (!std::isfinite(l)) l = 0;
        if (!std::isfinite(r)) r = 0;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // A louder peak takes over at once; otherwise the envelope decays a little each frame. An
        // envelope of 1.96 gives a gain of 0.5, and both channels share it, so the stereo balance
        // holds.
        env = std::max(peak, env * limiter_release_);
        const float g = env > limit ? limit / env : 1.0f;
        out[2 * i] = l * g;
        out[2 * i + 1] = r * g;
    }
    // Kept for the next chunk, so the release runs on smoothly across calls.
    limiter_env_ = env;
}

}  // namespace fh
