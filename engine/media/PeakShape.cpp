#include "engine/media/PeakShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fh {

namespace {

constexpr int segments = 16;  // round the peak
constexpr int rings = 6;      // from the base to below the summit

// 0..1, the same for the same seed and place.
float noise(std::uint32_t seed, int a, int b) {
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h = (h ^ (h >> 12)) * 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

Color shaded(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

std::vector<ShapeVertex> peak_triangles(std::uint32_t seed, const PeakLook& look) {
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    // The summit stands off the middle, so one side is steeper than the other.
    const Vec3 summit{(noise(seed, 1, 0) - 0.5f) * 0.2f, 0.5f, (noise(seed, 2, 0) - 0.5f) * 0.2f};
    const float spurs = static_cast<float>(3 + static_cast<int>(noise(seed, 3, 0) * 2.99f));
    const float phase = noise(seed, 4, 0) * two_pi;

    // Rings of points, ridges where the spurs reach out, the gullies between them.
    std::vector<Vec3> ring_points(static_cast<std::size_t>(rings * segments));
    float widest = 0;
    for (int k = 0; k < rings; ++k) {
        const float t = static_cast<float>(k) / rings;
        for (int s = 0; s < segments; ++s) {
            const float a = (static_cast<float>(s) + (noise(seed, 10 + k, s) - 0.5f) * 0.6f) * two_pi / segments;
            const float ridge = 0.5f + 0.5f * std::cos(spurs * a + phase) * (0.6f + 0.4f * std::cos(a * 2 - phase));
            const float r = 0.5f * std::pow(1 - t, 0.85f) * (0.7f + 0.3f * ridge * ridge) *
                            (0.88f + 0.24f * noise(seed, 30 + k, s));
            const float y = k == 0 ? -0.5f : -0.5f + t + (noise(seed, 50 + k, s) - 0.5f) * 0.5f / rings;
            const Vec3 p = Vec3{summit.x * t, y, summit.z * t} + Vec3{std::cos(a), 0, std::sin(a)} * r;
            ring_points[static_cast<std::size_t>(k * segments + s)] = p;
            widest = std::max({widest, std::abs(p.x), std::abs(p.z)});
        }
    }
    // The footprint fills the unit box, as the other primitives do.
    const float fit = widest > 0 ? 0.5f / widest : 1.0f;
    for (Vec3& p : ring_points) p = {p.x * fit, p.y, p.z * fit};
    const Vec3 top{summit.x * fit, summit.y, summit.z * fit};
    auto point = [&](int k, int s) {
        return k >= rings ? top : ring_points[static_cast<std::size_t>(k * segments + (s % segments))];
    };

    std::vector<ShapeVertex> out;
    out.reserve(static_cast<std::size_t>((2 * rings - 1) * segments * 3));
    int face = 0;
    auto triangle = [&](Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = cross(b - a, c - a);
        const Vec3 centre = (a + b + c) / 3;
        // Out of the peak: away from a point under the middle of the base.
        if (dot(n, centre - Vec3{top.x * 0.5f, -0.6f, top.z * 0.5f}) < 0) {
            std::swap(b, c);
            n = -n;
        }
        n = n.normalized();
        ++face;
        // Snow lies on the upper faces, its lower edge ragged; steep faces stay bare.
        const float line = look.snow_from + (noise(seed, 90, face) - 0.5f) * 0.25f;
        const bool snow = centre.y > line && n.y > look.snow_steepest;
        const Color colour = snow ? shaded(look.snow, 0.96f + 0.04f * noise(seed, 91, face))
                                  : shaded(look.rock, 0.88f + 0.2f * noise(seed, 92, face));
        for (Vec3 p : {a, b, c}) out.push_back({p, n, colour});
    };
    for (int k = 0; k < rings; ++k)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(k, s), b = point(k, s + 1), c = point(k + 1, s + 1), d = point(k + 1, s);
            triangle(a, b, c);
            if (k + 1 < rings) triangle(a, c, d);
        }
    return out;
}

}  // namespace fh
