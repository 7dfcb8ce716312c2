#pragma once
// Static triangles in the object's frame, three indices each, wound either way.
//   {"type": "MeshCollider", "vertices": [[0,0,0], [4,0,0], [0,0,4]], "indices": [0, 1, 2]}
// Always static: a rigid body on its object does not move it.

#include "engine/physics/Collider.h"

namespace fh {

class MeshCollider : public Collider {
    FH_COMPONENT(MeshCollider)
public:
    std::vector<Vec3> vertices;  // authored; m, object frame
    std::vector<int> indices;    // authored

    Shape make_shape(Vec3 scale) const override;
    void local_bounds(Vec3& middle, Vec3& half) const override;
    void world_triangles(std::vector<Vec3>& out_vertices, std::vector<int>& out_indices) const override;
};

}  // namespace fh
