/*
 * Tracks which clip is playing, as an index into clips_, and how far it has got; npos means none.
 * play sets the index, advance moves the time and either wraps or stops at the ends, and ClipPath
 * reads the result through current() and time_s(). Nothing starts without an AnimationSystem,
 * which on_enable looks up and on_disable lets go.
 */
#include "engine/media/ClipPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/media/AnimationSystem.h"

namespace fh {

namespace {
// current() returns a reference, so the "nothing playing" answer needs a string that outlives the
// call.
const std::string no_clip;
constexpr float end_epsilon = 1e-4f;  // fixed frame times add up a hair short of a length
}  // namespace

const TypeInfo& ClipPlayer::static_type() {
    return define_type<ClipPlayer>("ClipPlayer", [](auto& t) {
        t.template base<Component>();
        t.field("clips", &ClipPlayer::clips_);
        t.field("default_clip", &ClipPlayer::default_clip_);
        t.field("play_on_start", &ClipPlayer::play_on_start);
        t.field("speed", &ClipPlayer::speed);
        t.op("play", &ClipPlayer::play);
        t.op("play_default", &ClipPlayer::play_default);
        t.op("stop", &ClipPlayer::stop);
    });
}

// The first match wins, so a later clip with a repeated name cannot be reached by name.
size_t ClipPlayer::index_of(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return i;
    return npos;
}

void ClipPlayer::play(const std::string& name) {
    size_t i = index_of(name);
    if (i == npos) {
        log_line("ClipPlayer on " + object().path() + ": no clip \"" + name + "\"");
        return;
    }
    if (!system_) {
        if (!warned_no_system_) {
            warned_no_system_ = true;
            log_line("ClipPlayer on " + object().path() +
                     (active_and_enabled() ? ": no animation system; clips do not play" : ": not enabled; clips do not play"));
        }
        return;
    }
    // Lets a script call play("Walk") every frame without holding the clip at time 0.
    if (playing_ == i) return;
    playing_ = i;
    time_s_ = 0;
}

void ClipPlayer::play_default() {
    if (default_clip_.empty()) {
        log_line("ClipPlayer on " + object().path() + ": no default clip");
        return;
    }
    play(default_clip_);
}

void ClipPlayer::stop() {
    playing_ = npos;
    time_s_ = 0;
}

// The npos test must come first, since npos is no valid index into clips_.
bool ClipPlayer::is_playing(std::string_view name) const { return playing_ != npos && clips_[playing_].name == name; }

const std::string& ClipPlayer::current() const { return playing_ == npos ? no_clip : clips_[playing_].name; }

void ClipPlayer::set_clip_speed(std::string_view name, float clip_speed) {
    size_t i = index_of(name);
    if (i == npos) {
        log_line("ClipPlayer on " + object().path() + ": no clip \"" + std::string(name) + "\"");
        return;
    }
    clips_[i].speed = clip_speed;
}

float ClipPlayer::clip_speed(std::string_view name) const {
    size_t i = index_of(name);
    return i == npos ? 0.0f : clips_[i].speed;
}

void ClipPlayer::on_enable() {
    // Lookup comes before the default clip is played, because play refuses while system_ is null.
    system_ = world().find_system<AnimationSystem>();
    if (system_) system_->add(*this);
    if (!default_clip_.empty() && index_of(default_clip_) == npos)
        log_line("ClipPlayer on " + object().path() + ": default clip \"" + default_clip_ + "\" is not among its clips");
    if (play_on_start && !default_clip_.empty()) play(default_clip_);
}

void ClipPlayer::on_disable() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
    // Clears the position too, so a player enabled again does not resume midway.
    stop();
}

void ClipPlayer::advance(float dt) {
    if (playing_ == npos) return;
    const AnimationClip& c = clips_[playing_];
    // The two speeds multiply: a 0.02 s step at speed 2 with a clip speed of 0.5 advances 0.02 s.
    time_s_ += dt * speed * c.speed;
    if (time_s_ >= 0 && time_s_ + end_epsilon < c.length_s) return;
    // Running below zero ends a clip that does not loop just as passing its length does.
    if (!c.loop) {
        stop();
        return;
    }
    // Wraps either way: a negative speed plays backwards.
    time_s_ = std::fmod(time_s_, c.length_s);
    // fmod keeps the sign of the time: at -0.1 in a 0.6 s clip it stays -0.1, and adding the
    // length gives 0.5.
    if (time_s_ < 0) time_s_ += c.length_s;
    // A time left within end_epsilon of the length counts as the start of the next round.
    if (time_s_ + end_epsilon >= c.length_s) time_s_ = 0;
}

}  // namespace fh
