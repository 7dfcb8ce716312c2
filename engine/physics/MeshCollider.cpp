/*
 * Turns one list of authored triangles into three forms: a scaled shape for physics, a box in the
 * object's frame, and world triangles for the navigation build. The centre offset is applied in
 * all three, so they describe the same surface. Bad indices are passed on as recognisable values,
 * and the receiver reports them.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& MeshCollider::static_type() {
    return define_type<MeshCollider>("MeshCollider", [](auto& t) {
        t.template base<Collider>();
        t.field("vertices", &MeshCollider::vertices);
        t.field("indices", &MeshCollider::indices);
    });
}

Shape MeshCollider::make_shape(Vec3 s) const {
    TriangleMesh m;
    m.vertices.reserve(vertices.size());
    for (Vec3 v : vertices) m.vertices.push_back(scale(v, s));
    m.indices.reserve(indices.size());
    // A negative index becomes one past every vertex, which the shape check names.
    for (int i : indices) m.indices.push_back(i < 0 ? static_cast<std::uint32_t>(vertices.size()) : static_cast<std::uint32_t>(i));
    return Shape::triangle_mesh(std::move(m), scale(center, s));
}

void MeshCollider::local_bounds(Vec3& middle, Vec3& half) const {
    if (vertices.empty()) {
        middle = center;
        half = {};
        return;
    }
    // Starting from the first vertex, not from zero, keeps the origin out of the box: x values
    // from 4 to 10 give middle 7 and half 3.
    Vec3 lo = vertices.front(), hi = lo;
    for (Vec3 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    middle = center + (lo + hi) * 0.5f;
    half = (hi - lo) * 0.5f;
}

void MeshCollider::world_triangles(std::vector<Vec3>& out_vertices, std::vector<int>& out_indices) const {
    const Transform& t = transform();
    const Vec3 pos = t.position(), s = t.lossy_scale();
    const Quat rot = t.rotation();
    // The lists may already hold other colliders' triangles, so indices are shifted: with 10
    // vertices present, index 2 becomes 12.
    const int base = static_cast<int>(out_vertices.size());
    for (Vec3 v : vertices) out_vertices.push_back(pos + rot * scale(center + v, s));
    // Bad triangles are left to the navigation build, which skips them with a log line.
    const int count = static_cast<int>(vertices.size());
    // A bad index becomes -1 and is not dropped, as a gap would regroup every later triple.
    for (int i : indices) out_indices.push_back(i < 0 || i >= count ? -1 : base + i);
}

}  // namespace fh
