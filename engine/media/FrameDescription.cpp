/*
 * Supplies the matrix arithmetic that places shapes in the world, and the colour rule shared by
 * sky and items in the infrared view.
 */
#include "engine/media/FrameDescription.h"

#include <algorithm>

namespace fh {

Mat4 Mat4::identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
    return r;
}

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    // Each column is one scaled axis after rotation, which lets callers read scale back as column
    // length.
    const Vec3 cols[3] = {rotation * Vec3{scale.x, 0, 0}, rotation * Vec3{0, scale.y, 0}, rotation * Vec3{0, 0, scale.z}};
    Mat4 r = identity();
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

// The right-hand matrix applies first, so parent * child takes a child's local point to the
// parent's space.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

Vec3 Mat4::transform_point(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Color infrared_colour(Color c, Color tint) {
    // A cold, dim world: brightness only, pushed down and tinted.
    const float l = std::clamp(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 0.0f, 1.0f);
    // Brightness lands between 0.05 and 0.30; white under a white tint becomes (0.18, 0.24, 0.34).
    const float v = 0.05f + 0.25f * l;
    return {v * tint.r * 0.6f, v * tint.g * 0.8f, v * tint.b + 0.04f, c.a};
}

}  // namespace fh
