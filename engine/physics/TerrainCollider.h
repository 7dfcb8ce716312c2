#pragma once
// Static ground as a grid of heights. Sample (column c, row r) lies at
// center + (c * cell_size, height, r * cell_size) in the object's frame, so the grid runs
// from the object's origin along +x (columns) and +z (rows).
//
// Heights are either listed (rows * columns values, row by row) or, when the list is
// empty, made from a flat base with gentle hills:
//   {"type": "TerrainCollider", "columns": 101, "rows": 101, "cell_size": 4,
//    "base_height": 0, "hill_height": 3, "hill_size": 80, "seed": 7}
// The same seed always gives the same ground. Always static.

#include <optional>

#include "engine/physics/Collider.h"

namespace fh {

class TerrainCollider : public Collider {
    FH_COMPONENT(TerrainCollider)
public:
    int columns = 65;             // authored; samples along x, at least 2
    int rows = 65;                // authored; samples along z, at least 2
    float cell_size = 1;          // authored; m between samples
    std::vector<float> heights;   // authored; m, row by row; empty: made from the fields below
    float base_height = 0;        // authored; m
    float hill_height = 0;        // authored; m, highest rise (and deepest dip) about the base
    float hill_size = 50;         // authored; m, about the width of one hill
    int seed = 0;                 // authored

    Shape make_shape(Vec3 scale) const override;
    void local_bounds(Vec3& middle, Vec3& half) const override;
    void world_triangles(std::vector<Vec3>& out_vertices, std::vector<int>& out_indices) const override;

    // World height of the ground under a world point, or empty off the grid.
    std::optional<float> height_at(Vec3 world_point) const;
    // The heights in use, made on first use (listed or from the hills).
    const std::vector<float>& samples() const;
protected:
    void forget_made() override { made_.clear(); }

private:
    mutable std::vector<float> made_;
};

}  // namespace fh
