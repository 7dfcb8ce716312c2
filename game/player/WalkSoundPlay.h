#pragma once
// A running dinosaur's footstep: on a trigger volume under its foot, plays the step
// when the foot meets the terrain, at most once per 0.01 s.
//
//   {"type": "WalkSoundPlay", "WalkSound": "RaptorStep:0.3", "WalkAudioSource": "~/Feet#AudioSource"}

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"

namespace fh {

class AudioSource;

class WalkSoundPlay : public Script {
    FH_COMPONENT(WalkSoundPlay)
public:
    AudioClip WalkSound;               // designer: the footstep
    Ref<AudioSource> WalkAudioSource;  // designer: where it plays
    bool AudioPlay = true;             // a footstep may play now

    void on_start() override;
    void on_trigger_enter(Collider& other) override;

    void againAudioplay();

private:
    bool root_running() const;

    mutable bool warned_no_runner_ = false;
    bool warned_no_source_ = false;
};

}  // namespace fh
