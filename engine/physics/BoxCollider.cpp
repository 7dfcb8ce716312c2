/*
 * Turns the authored size and center into a scaled box for physics, and into unscaled bounds that
 * NavSystem scales itself.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace fh {

const TypeInfo& BoxCollider::static_type() {
    return define_type<BoxCollider>("BoxCollider", [](auto& t) {
        t.template base<Collider>();
        t.field("size", &BoxCollider::size);
    });
}

Shape BoxCollider::make_shape(Vec3 s) const {
    Vec3 half = scale(size, s) * 0.5f;
    // Half sizes drop their sign but the center keeps it, so a mirrored object's box moves to the
    // other side.
    return Shape::box({std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}, scale(center, s));
}

void BoxCollider::local_bounds(Vec3& middle, Vec3& half) const {
    middle = center;
    half = Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)} * 0.5f;
}

}  // namespace fh
