#pragma once
// Picks an animal's sound from three flags that scene events set: attack over run over
// walk.

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"

namespace fh {

class AudioSource;

class AudioManager : public Script {
    FH_COMPONENT(AudioManager)
public:
    bool Attack = false;
    bool Run = false;
    bool Walk = false;
    Ref<AudioSource> Audio;
    AudioClip WalkSound;
    AudioClip RunSound;
    AudioClip AttackSound;

    void on_start() override;

    // Sets the clip the flags ask for; does not start playback.
    void AnimalSounds();
};

}  // namespace fh
