#pragma once
// How a navigation mesh is voxelised and simplified. Authored with each scene; the
// defaults suit a human-sized agent on outdoor terrain a few hundred metres across.

#include <string>

namespace fh {

struct NavBuildSettings {
    // Voxel grid
    float cell_size = 0.3f;    // m, horizontal voxel side; about radius / 2 keeps edges tight
    float cell_height = 0.2f;  // m, vertical voxel side

    // The agent the mesh is carved for
    float agent_radius = 0.5f;        // m, walls and obstacles are kept this far away
    float agent_height = 2.0f;        // m, headroom needed to walk under something
    float max_climb = 0.9f;           // m, highest step walked up or down
    float max_slope_degrees = 45.0f;  // steeper ground is not walkable

    // Regions and outlines
    int region_min_size = 8;          // cells (side of a square); smaller islands are dropped
    int region_merge_size = 20;       // cells (side of a square); smaller regions merge into neighbours
    float edge_max_length = 12.0f;    // m, longer outline edges are split (0: no limit)
    float edge_max_error = 1.3f;      // cells, how far a simplified outline may stray
    int verts_per_poly = 6;           // 3..6

    // Height detail, so positions follow slopes
    float detail_sample_distance = 6.0f;   // cells between height samples (below 0.9: none)
    float detail_sample_max_error = 1.0f;  // cell heights

    // Large terrain is built as a grid of tiles, in parallel
    float max_single_tile_size = 150.0f;  // m, terrain wider or deeper than this is tiled
    float tile_size = 40.0f;              // m, side of one tile when tiled

    // Empty when the settings can build a mesh, else what is wrong with them.
    std::string problem() const;
};

}  // namespace fh
