#pragma once
//   {"type": "BoxCollider", "size": [2, 1, 2], "center": [0, 0.5, 0]}

#include "engine/physics/Collider.h"

namespace fh {

class BoxCollider : public Collider {
    FH_COMPONENT(BoxCollider)
public:
    Vec3 size = Vec3::one();  // authored; m, edge lengths along the object's axes

    Shape make_shape(Vec3 scale) const override;
    void local_bounds(Vec3& middle, Vec3& half) const override;
};

}  // namespace fh
