#pragma once
//   {"type": "SphereCollider", "radius": 0.5}

#include "engine/physics/Collider.h"

namespace fh {

class SphereCollider : public Collider {
    FH_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;  // authored; m, grown by the object's largest scale

    Shape make_shape(Vec3 scale) const override;
    void local_bounds(Vec3& middle, Vec3& half) const override;
};

}  // namespace fh
