/*
 * Makes an upright capsule scaled for physics, and unscaled bounds to match.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace fh {

const TypeInfo& CapsuleCollider::static_type() {
    return define_type<CapsuleCollider>("CapsuleCollider", [](auto& t) {
        t.template base<Collider>();
        t.field("radius", &CapsuleCollider::radius);
        t.field("height", &CapsuleCollider::height);
    });
}

Shape CapsuleCollider::make_shape(Vec3 s) const {
    // A capsule stays round, so the wider scale wins: radius 0.5 and height 2 at scale (2, 1, 3)
    // give r 1.5, and the height rises from 2 to 3.
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.z));
    float h = height * std::fabs(s.y);
    // Shorter than its two caps it is a ball, as it is drawn.
    if (std::isfinite(h) && std::isfinite(r) && h < 2 * r) h = 2 * r;
    return Shape::capsule(r, h, scale(center, s));
}

void CapsuleCollider::local_bounds(Vec3& middle, Vec3& half) const {
    float r = std::fabs(radius);
    middle = center;
    // Half the height is at least r, so a short capsule is bounded as a ball.
    half = {r, std::max(std::fabs(height) * 0.5f, r), r};
}

}  // namespace fh
