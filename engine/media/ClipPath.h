#pragma once
// Moves its object through key poses while the clip player on the same object plays: a
// camera's fly-by, a prop's sweep. The keys are spread evenly over the playing clip's
// length; positions are blended straight, rotations the short way round. When the clip
// stops the object stays where it was, and playing again starts from the first key.
//
//   {"type": "ClipPlayer", "clips": ["FlyBy:12:loop"], "default_clip": "FlyBy", "play_on_start": true},
//   {"type": "ClipPath", "positions": [[0, 3, -10], [10, 4, 0], [0, 3, 10]],
//    "angles": [[10, 0, 0], [10, -90, 0], [10, -180, 0]]}
//
// Local pose, in the parent's space. Fewer angles than positions keep the last angle.

#include <vector>

#include "engine/core/Component.h"

namespace fh {

class AnimationSystem;
class ClipPlayer;

class ClipPath : public Component {
    FH_COMPONENT(ClipPath)
public:
    std::vector<Vec3> positions;  // authored; at least one
    std::vector<Vec3> angles;     // authored Euler degrees; may be empty (rotation left alone)

    void on_enable() override;
    void on_disable() override;

private:
    friend class AnimationSystem;
    void advance();

    AnimationSystem* system_ = nullptr;
    size_t system_slot_ = 0;
};

}  // namespace fh
