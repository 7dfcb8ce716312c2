#pragma once
// Plays one named clip at a time: the simple clip player that guns and animals use.
//
//   {"type": "ClipPlayer", "clips": ["Walk:1.0:loop", "Run:0.6:loop", "Death:2.5"],
//    "default_clip": "Walk", "play_on_start": true, "speed": 1}
//
// Time runs in scaled seconds × speed × the clip's own speed; a clip that does not loop
// stops at its length.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimationClip.h"

namespace fh {

class AnimationSystem;

class ClipPlayer : public Component {
    FH_COMPONENT(ClipPlayer)
public:
    float speed = 1;             // authored; multiplies every clip's own speed
    bool play_on_start = false;  // authored; the default clip plays when the player comes live

    // Plays a clip from its start; the clip already playing goes on where it is.
    // An unknown name is logged and changes nothing.
    void play(const std::string& name);
    void play_default();
    void stop();
    bool is_playing() const { return playing_ != npos; }
    bool is_playing(std::string_view name) const;
    // The clip playing, "" when none.
    const std::string& current() const;
    float time_s() const { return time_s_; }

    const std::vector<AnimationClip>& clips() const { return clips_; }
    const std::string& default_clip() const { return default_clip_; }
    // A clip's own playback speed (1 unless set); unknown names are logged.
    void set_clip_speed(std::string_view name, float clip_speed);
    float clip_speed(std::string_view name) const;

    void on_enable() override;
    void on_disable() override;

private:
    friend class AnimationSystem;
    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t index_of(std::string_view name) const;
    void advance(float dt);

    std::vector<AnimationClip> clips_;  // authored
    std::string default_clip_;          // authored
    size_t playing_ = npos;
    float time_s_ = 0;
    AnimationSystem* system_ = nullptr;
    size_t system_slot_ = 0;
    bool warned_no_system_ = false;
};

}  // namespace fh
