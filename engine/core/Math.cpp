/*
 * Converts unit quaternions to Euler angles, builds them from a direction, and blends and compares
 * them. The conversions go through the entries of a rotation matrix whose columns are the turned
 * x, y and z axes.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace fh {

Vec3 Quat::to_euler() const {
    // Rotation matrix of q = yaw * pitch * roll; read the angles back from its entries.
    float m01 = 2 * (x * y - w * z), m11 = 1 - 2 * (x * x + z * z);
    float m10 = 2 * (x * y + w * z);
    float m02 = 2 * (x * z + w * y), m12 = 2 * (y * z - w * x), m22 = 1 - 2 * (x * x + y * y);
    float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sp = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw, roll;
    // The limit is a pitch of about 89.7 degrees. Beyond it the cosine of pitch, a factor of all
    // four atan2 arguments, is too near zero to give reliable angles.
    if (std::fabs(sp) < 0.99999f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis.
        yaw = std::atan2(-m20, m00);
        // Yaw takes over the whole turn: pitch 90, yaw 30, roll 10 reads back as pitch 90, yaw 20,
        // roll 0, which is the same rotation.
        roll = 0;
        (void)m01;
    }
    return {wrap_degrees(pitch * rad_to_deg), wrap_degrees(yaw * rad_to_deg),
            wrap_degrees(roll * rad_to_deg)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length_squared() < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    if (r.length_squared() < 1e-12f) {
        // Up and forward are parallel: pick any right that is square to forward.
        r = cross(std::fabs(f.y) < 0.9f ? Vec3::up() : Vec3::forward(), f);
    }
    // The cross product shrinks as up nears forward, so it needs scaling to unit length; u then
    // comes out unit length by itself.
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each case divides by four times one quaternion component, picked to stay clear of zero.
    // Forward (0, 0, -1) gives a diagonal of -1, 1, -1 and trace -1, so the m11 case runs with s =
    // 4 and yields (0, 1, 0, 0), a half turn about y.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the division below breaks down, so
    // blend linearly and renormalise.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angle_between(Quat a, Quat b) {
    // The absolute value makes q and -q count as zero degrees apart.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * rad_to_deg;
}

}  // namespace fh
