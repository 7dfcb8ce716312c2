#pragma once
// How a scene's navigation mesh is built, authored with the scene on any object. When a
// scene that holds one has been built, the NavSystem makes the mesh from the scene's
// terrain and mesh colliders, carved round the colliders marked nav_obstacle.
//
//   {"type": "NavSettings", "agent_radius": 0.6, "max_slope": 40, "cell_size": 0.3}
//
// Defaults suit a human-sized agent on outdoor terrain (see NavBuildSettings.h).

#include "engine/core/Component.h"
#include "engine/nav/NavBuildSettings.h"

namespace fh {

class NavSettings : public Component {
    FH_COMPONENT(NavSettings)
public:
    // Voxels
    float cell_size = NavBuildSettings{}.cell_size;      // m
    float cell_height = NavBuildSettings{}.cell_height;  // m
    // The agent the mesh is carved for
    float agent_radius = NavBuildSettings{}.agent_radius;            // m
    float agent_height = NavBuildSettings{}.agent_height;            // m
    float max_climb = NavBuildSettings{}.max_climb;                  // m
    float max_slope = NavBuildSettings{}.max_slope_degrees;          // degrees
    // Regions and outlines
    int region_min_size = NavBuildSettings{}.region_min_size;        // cells
    int region_merge_size = NavBuildSettings{}.region_merge_size;    // cells
    float edge_max_length = NavBuildSettings{}.edge_max_length;      // m
    float edge_max_error = NavBuildSettings{}.edge_max_error;        // cells
    int verts_per_poly = NavBuildSettings{}.verts_per_poly;
    float detail_sample_distance = NavBuildSettings{}.detail_sample_distance;    // cells
    float detail_sample_max_error = NavBuildSettings{}.detail_sample_max_error;  // cell heights
    // Tiles
    float max_single_tile_size = NavBuildSettings{}.max_single_tile_size;  // m
    float tile_size = NavBuildSettings{}.tile_size;                        // m
    // The crowd
    int max_agents = 128;          // agents walking at once
    float max_agent_radius = 2;    // m, the widest agent that may join

    NavBuildSettings build_settings() const;
};

}  // namespace fh
