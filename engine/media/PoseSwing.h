#pragma once
// Moves one part of an animal's body from the animator above it: swings about the part's
// own x axis while the animal walks (int "State" 1) or runs (2), dips while "attack" is
// on, and tips over about z once "die" is set. Without an animator it walks and runs by
// how fast the animal's root moves.
//
//   {"name": "HipL", "components": [{"type": "PoseSwing", "walk_degrees": 25,
//    "run_degrees": 40, "stride_s": 0.9, "phase": 0.5}]}
//   {"name": "Neck", "components": [{"type": "PoseSwing", "bite_degrees": 30}]}
//   {"name": "Model", "components": [{"type": "PoseSwing", "fall_degrees": 80}]}
//
// The rotation the part has when it starts to move is its rest; the swing is added to it,
// and once nothing moves any more the part is left at rest. Advanced in scaled time.

#include "engine/core/Component.h"

namespace fh {

class AnimationSystem;
class Animator;

class PoseSwing : public Component {
    FH_COMPONENT(PoseSwing)
public:
    float walk_degrees = 0;  // authored; swing either way while walking
    float run_degrees = 0;   // authored; while running
    float stride_s = 1;      // authored; one walking stride; running strides twice as fast
    float phase = 0;         // authored; 0…1 of a stride, 0.5 for the other leg
    float bite_degrees = 0;  // authored; pitch down at the bottom of a bite
    float bite_s = 0.5f;     // authored; one dip
    float fall_degrees = 0;  // authored; roll when dead
    float fall_s = 0.6f;     // authored; how long the fall takes

    void on_enable() override;
    void on_disable() override;

private:
    friend class AnimationSystem;
    void advance(float dt);
    Animator* find_animator() const;

    static constexpr float walk_from_speed = 0.3f;  // m/s
    static constexpr float run_from_speed = 3.0f;   // m/s

    Ref<Animator> animator_;
    bool looked_for_animator_ = false;
    bool had_position_ = false;
    Vec3 last_position_;
    float stride_time_ = 0, amplitude_ = 0, bite_time_ = 0, bite_amount_ = 0, fall_time_ = 0;
    bool posing_ = false;
    Quat rest_;
    AnimationSystem* system_ = nullptr;
    size_t system_slot_ = 0;
};

}  // namespace fh
