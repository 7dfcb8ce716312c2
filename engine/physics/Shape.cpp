/*
 * Builds collision shapes as plain values and checks whether they can be used. The factories store
 * what they are given without judging it, so a bad size survives until problem() is asked.
 * problem() looks at the centre and then only at the fields that belong to the shape's kind, and
 * reports the first fault it meets.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fh {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The finite test also turns away infinity, which a plain comparison with 0 would let through.
bool positive(float f) { return std::isfinite(f) && f > 0; }

}  // namespace

Shape Shape::box(Vec3 half_extents, Vec3 center) {
    Shape s;
    s.kind = ShapeKind::box;
    s.half_extents = half_extents;
    s.center = center;
    return s;
}

Shape Shape::sphere(float radius, Vec3 center) {
    Shape s;
    s.kind = ShapeKind::sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

Shape Shape::capsule(float radius, float height, Vec3 center) {
    Shape s;
    s.kind = ShapeKind::capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
}

// The grid is taken by value and moved in, so a caller that moves its own avoids copying the
// heights.
Shape Shape::height_field(HeightField field, Vec3 center) {
    Shape s;
    s.kind = ShapeKind::height_field;
    s.field = std::move(field);
    s.center = center;
    return s;
}

Shape Shape::triangle_mesh(TriangleMesh mesh, Vec3 center) {
    Shape s;
    s.kind = ShapeKind::mesh;
    s.mesh = std::move(mesh);
    s.center = center;
    return s;
}

std::string Shape::problem() const {
    if (!finite(center)) return "centre offset is not a finite vector";
    switch (kind) {
    case ShapeKind::box:
        if (!positive(half_extents.x) || !positive(half_extents.y) || !positive(half_extents.z))
            return "box half extents must all be above 0";
        return "";
    case ShapeKind::sphere:
        if (!positive(radius)) return "sphere radius must be above 0";
        return "";
    case ShapeKind::capsule:
        if (!positive(radius)) return "capsule radius must be above 0";
        // The finite test is needed because NaN compares false and would pass the second one.
        // Equality is allowed: radius 0.5 with height 1 is a capsule with no straight part.
        if (!std::isfinite(height) || height < 2 * radius)
            return "capsule height must be at least twice its radius";
        return "";
    case ShapeKind::height_field: {
        if (field.columns < 2 || field.rows < 2)
            return "height field needs at least 2 columns and 2 rows";
        if (!positive(field.cell_size)) return "height field cell size must be above 0";
        // Bullet walks the grid with int cell indices; keep it within the world.
        if (static_cast<double>(std::max(field.columns, field.rows) - 1) * field.cell_size > 2.0 * world_extent)
            return "height field is wider than the world (" + std::to_string(2 * static_cast<int>(world_extent)) + " m)";
        // Both counts are known to be at least 2 here, so the casts can't turn a negative into a
        // huge number. Widening before the multiply keeps a large grid from overflowing int.
        std::size_t want = static_cast<std::size_t>(field.columns) * static_cast<std::size_t>(field.rows);
        if (field.heights.size() != want)
            return "height field has " + std::to_string(field.heights.size()) + " heights, " +
                   std::to_string(field.columns) + " x " + std::to_string(field.rows) + " needs " +
                   std::to_string(want);
        for (float h : field.heights)
            if (!std::isfinite(h)) return "height field has a height that is not finite";
        if (!finite(field.origin)) return "height field origin is not a finite vector";
        return "";
    }
    case ShapeKind::mesh: {
        if (mesh.vertices.empty()) return "mesh has no vertices";
        // Zero indices would pass the remainder test, so emptiness is tested on its own.
        if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
            return "mesh needs three indices a triangle, it has " + std::to_string(mesh.indices.size());
        // Indices are unsigned, so only the upper end needs a test: with 4 vertices, 3 passes and
        // 4 fails.
        for (std::uint32_t i : mesh.indices)
            if (i >= mesh.vertices.size())
                return "mesh index " + std::to_string(i) + " is past its " +
                       std::to_string(mesh.vertices.size()) + " vertices";
        for (Vec3 v : mesh.vertices)
            if (!finite(v)) return "mesh has a vertex that is not finite";
        return "";
    }
    }
    // Reached only when kind holds a value outside the enum.
    return "unknown shape kind";
}

}  // namespace fh
