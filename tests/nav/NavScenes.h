#pragma once
// Geometry shared by the navigation tests.

#include <cmath>

#include "engine/core/Math.h"
#include "engine/nav/NavGeometry.h"

namespace fh::test {

// A flat square of side `size` at y = 0, centred on the origin, as a grid of quads.
inline NavGeometry flat_plane(float size, int quads = 10, bool upward = true) {
    NavGeometry g;
    const float step = size / quads, h = size * 0.5f;
    for (int z = 0; z < quads; ++z) {
        for (int x = 0; x < quads; ++x) {
            Vec3 a{-h + x * step, 0, -h + z * step}, b{a.x + step, 0, a.z}, c{a.x + step, 0, a.z + step},
                d{a.x, 0, a.z + step};
            if (upward) {
                g.add_triangle(a, d, c);
                g.add_triangle(a, c, b);
            } else {
                g.add_triangle(a, c, d);
                g.add_triangle(a, b, c);
            }
        }
    }
    return g;
}

inline float terrain_height(float x, float z) {
    return 3.0f * std::sin(x / 40.0f) * std::cos(z / 35.0f) + 0.02f * x;
}

// Rolling ground of side `size` m sampled every `spacing` m, like a terrain height field.
inline NavGeometry rolling_terrain(float size, float spacing) {
    NavGeometry g;
    const int n = static_cast<int>(size / spacing);
    const float h = size * 0.5f;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float wx = -h + x * spacing, wz = -h + z * spacing;
            g.vertices.push_back({wx, terrain_height(wx, wz), wz});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const int a = z * (n + 1) + x, b = a + 1, c = a + n + 2, d = a + n + 1;
            g.indices.insert(g.indices.end(), {a, d, c, a, c, b});
        }
    return g;
}

// Distance seen from above: mesh heights sit up to a cell height over the ground.
inline float flat_distance(Vec3 a, Vec3 b) { return distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

// Whether p is inside the box grown by `margin` on every side.
inline bool inside(const NavObstacle& box, Vec3 p, float margin = 0.0f) {
    const Vec3 local = box.rotation.inverse() * (p - box.centre);
    return std::fabs(local.x) < box.half_extents.x + margin && std::fabs(local.y) < box.half_extents.y + margin &&
           std::fabs(local.z) < box.half_extents.z + margin;
}

// Whether the segment a-b passes through the box's footprint (seen from above).
inline bool crosses_footprint(const NavObstacle& box, Vec3 a, Vec3 b) {
    Vec3 la = box.rotation.inverse() * (a - box.centre), lb = box.rotation.inverse() * (b - box.centre);
    float t0 = 0.0f, t1 = 1.0f;
    const float o[2] = {la.x, la.z}, d[2] = {lb.x - la.x, lb.z - la.z};
    const float h[2] = {box.half_extents.x, box.half_extents.z};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(d[k]) < 1e-6f) {
            if (std::fabs(o[k]) >= h[k]) return false;
            continue;
        }
        float u = (-h[k] - o[k]) / d[k], v = (h[k] - o[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 >= t1) return false;
    }
    return true;
}

}  // namespace fh::test
