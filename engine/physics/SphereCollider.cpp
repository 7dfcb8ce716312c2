/*
 * Gives a sphere shape scaled with its object, and local bounds left unscaled.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace fh {

const TypeInfo& SphereCollider::static_type() {
    return define_type<SphereCollider>("SphereCollider", [](auto& t) {
        t.template base<Collider>();
        t.field("radius", &SphereCollider::radius);
    });
}

Shape SphereCollider::make_shape(Vec3 s) const {
    // A sphere has one radius, so the largest axis decides: radius 0.5 at scale (1, -3, 2) becomes
    // 1.5.
    float grow = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Shape::sphere(radius * grow, scale(center, s));
}

void SphereCollider::local_bounds(Vec3& middle, Vec3& half) const {
    middle = center;
    half = Vec3::one() * std::fabs(radius);
}

}  // namespace fh
