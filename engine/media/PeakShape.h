#pragma once
// A mountain peak as faceted triangles in the unit box: the base ring on y = −0.5, the
// summit on y = 0.5, ridges and gullies from a seed so it does not read as a cone. The
// faces carry their own colours, grey rock and snow on the upper faces that are not too
// steep, which a renderer's colour then tints. Drawing back ends turn it into a mesh
// like the other primitives.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace fh {

struct ShapeVertex {
    Vec3 position;
    Vec3 normal;
    Color colour;
};

struct PeakLook {
    Color rock{0.47f, 0.45f, 0.44f, 1};
    Color snow{0.93f, 0.95f, 0.99f, 1};
    float snow_from = -0.05f;     // y in the unit box where snow may start
    float snow_steepest = 0.3f;   // faces with a normal's y below this stay bare rock
};

// Three vertices a triangle, wound so that cross(b − a, c − a) points out of the peak.
std::vector<ShapeVertex> peak_triangles(std::uint32_t seed, const PeakLook& look = {});

}  // namespace fh
