/*
 * Registers the authored fields for content files and copies them into the plain NavBuildSettings
 * struct that a mesh build takes. NavSystem::build calls build_settings once per build, so a field
 * changed afterwards has no effect until the next build.
 */
#include "engine/nav/NavSettings.h"

namespace fh {

const TypeInfo& NavSettings::static_type() {
    return define_type<NavSettings>("NavSettings", [](auto& t) {
        t.template base<Component>();
        t.field("cell_size", &NavSettings::cell_size);
        t.field("cell_height", &NavSettings::cell_height);
        t.field("agent_radius", &NavSettings::agent_radius);
        t.field("agent_height", &NavSettings::agent_height);
        t.field("max_climb", &NavSettings::max_climb);
        t.field("max_slope", &NavSettings::max_slope);
        t.field("region_min_size", &NavSettings::region_min_size);
        t.field("region_merge_size", &NavSettings::region_merge_size);
        t.field("edge_max_length", &NavSettings::edge_max_length);
        t.field("edge_max_error", &NavSettings::edge_max_error);
        t.field("verts_per_poly", &NavSettings::verts_per_poly);
        t.field("detail_sample_distance", &NavSettings::detail_sample_distance);
        t.field("detail_sample_max_error", &NavSettings::detail_sample_max_error);
        t.field("max_single_tile_size", &NavSettings::max_single_tile_size);
        t.field("tile_size", &NavSettings::tile_size);
        // This field and max_agent_radius are missing from build_settings on purpose of use:
        // NavSystem reads them straight from the component to size the crowd.
        t.field("max_agents", &NavSettings::max_agents);
        t.field("max_agent_radius", &NavSettings::max_agent_radius);
    });
}

// A build setting that is not copied here keeps its NavBuildSettings default whatever the scene
// says, so a new one needs a line here as well as its field above.
NavBuildSettings NavSettings::build_settings() const {
    NavBuildSettings s;
    s.cell_size = cell_size;
    s.cell_height = cell_height;
    s.agent_radius = agent_radius;
    s.agent_height = agent_height;
    s.max_climb = max_climb;
    // The names differ but both hold degrees, so an authored 40 arrives as 40.
    s.max_slope_degrees = max_slope;
    s.region_min_size = region_min_size;
    s.region_merge_size = region_merge_size;
    s.edge_max_length = edge_max_length;
    s.edge_max_error = edge_max_error;
    s.verts_per_poly = verts_per_poly;
    s.detail_sample_distance = detail_sample_distance;
    s.detail_sample_max_error = detail_sample_max_error;
    s.max_single_tile_size = max_single_tile_size;
    s.tile_size = tile_size;
    return s;
}

}  // namespace fh
