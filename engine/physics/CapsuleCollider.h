#pragma once
// Upright along the object's y axis.
//   {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}

#include "engine/physics/Collider.h"

namespace fh {

class CapsuleCollider : public Collider {
    FH_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;  // authored; m, grown by the larger of the x and z scales
    float height = 2;     // authored; m, end to end, at least twice the radius

    Shape make_shape(Vec3 scale) const override;
    void local_bounds(Vec3& middle, Vec3& half) const override;
};

}  // namespace fh
