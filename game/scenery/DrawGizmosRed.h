#pragma once
// A guide mark for whoever lays out the scene: a solid red ball of 1 m radius at the
// object. Nothing of it is drawn in play; guide() tells a scene viewer what to draw.
//
//   {"type": "DrawGizmosRed"}

#include "engine/core/Script.h"
#include "game/scenery/GuideSphere.h"

namespace fh {

class DrawGizmosRed : public Script {
    FH_COMPONENT(DrawGizmosRed)
public:
    GuideSphere guide() const;
};

}  // namespace fh
