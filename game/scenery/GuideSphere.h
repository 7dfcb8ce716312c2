#pragma once
// A guide shape for scene viewers: never drawn in play.

#include "engine/core/Math.h"

namespace fh {

struct GuideSphere {
    Vec3 centre;
    float radius = 1;  // m
    Color colour;
};

}  // namespace fh
