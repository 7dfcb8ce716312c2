#pragma once
// Collision shapes as plain values. Sizes are metres in the body's own frame; every
// shape can sit off the body's origin by `center`. Height fields and meshes are
// static terrain only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace fh {

enum class ShapeKind { box, sphere, capsule, height_field, mesh };

// A grid of heights: sample (column c, row r) sits at
// center + origin + (c * cell_size, heights[r * columns + c], r * cell_size),
// so columns run along x and rows along z.
struct HeightField {
    int columns = 0;
    int rows = 0;
    float cell_size = 1;
    std::vector<float> heights;  // rows * columns, row by row
    Vec3 origin;                 // corner sample (0, 0) at height 0
};

// Triangles, three indices each, wound either way.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

struct Shape {
    ShapeKind kind = ShapeKind::box;
    Vec3 center;                          // offset from the body's origin
    Vec3 half_extents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                  // sphere, capsule
    float height = 2;                     // capsule, end to end, along y
    HeightField field;                    // height_field
    TriangleMesh mesh;                    // mesh

    static Shape box(Vec3 half_extents, Vec3 center = {});
    static Shape sphere(float radius, Vec3 center = {});
    static Shape capsule(float radius, float height, Vec3 center = {});
    static Shape height_field(HeightField field, Vec3 center = {});
    static Shape triangle_mesh(TriangleMesh mesh, Vec3 center = {});

    bool is_terrain() const { return kind == ShapeKind::height_field || kind == ShapeKind::mesh; }

    // What is wrong with this shape, or "" when it can be built.
    std::string problem() const;
};

}  // namespace fh
