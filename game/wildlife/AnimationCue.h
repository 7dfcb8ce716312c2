#pragma once
// A beat in an animation: while a bool parameter of the object's animation controller
// is on, sends a named message to the object, first after `first_s`, then every
// `interval_s` (scaled time). The dinosaur's template uses it for its bites:
//
//   {"type": "AnimationCue", "parameter": "attack", "message": "playerDamage",
//    "first_s": 0.6, "interval_s": 1.2}
//
// The count starts again each time the parameter comes on.

#include <string>

#include "engine/core/Script.h"

namespace fh {

class Animator;

class AnimationCue : public Script {
    FH_COMPONENT(AnimationCue)
public:
    std::string parameter = "attack";      // authored; the bool parameter that runs the beat
    std::string message = "playerDamage";  // authored; the operation sent to the object
    float first_s = 0.5f;                  // authored; s from the parameter coming on to the first cue
    float interval_s = 1;                  // authored; s between cues, above 0

    void on_start() override;
    void on_frame() override;

private:
    Ref<Animator> animator_;
    float elapsed_s_ = 0;
    int cues_ = 0;  // sent since the parameter last came on
    bool usable_ = false;
};

}  // namespace fh
