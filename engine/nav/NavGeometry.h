#pragma once
// What a navigation mesh is built from: walkable terrain as a triangle soup, and
// obstacles as oriented boxes that agents must go around.

#include <vector>

#include "engine/core/Math.h"

namespace fh {

struct NavObstacle {
    Vec3 centre;
    Vec3 half_extents;              // m, along the box's own axes
    Quat rotation = Quat::identity();
};

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three a triangle, into vertices; either winding
    std::vector<NavObstacle> obstacles;

    void add_triangle(Vec3 a, Vec3 b, Vec3 c) {
        int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
};

}  // namespace fh
