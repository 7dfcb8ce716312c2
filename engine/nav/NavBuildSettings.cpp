/*
 * Checks the settings in a fixed order and returns a message for the first one that fails, or an
 * empty string when all pass. The cell sizes come first because the later limits on agent height
 * and tile size are worked out from them.
 */
#include "engine/nav/NavBuildSettings.h"

#include <cmath>

namespace fh {

namespace {

// The finite test is needed for infinity, which would pass v > 0.
bool positive(float v) { return std::isfinite(v) && v > 0.0f; }
bool non_negative(float v) { return std::isfinite(v) && v >= 0.0f; }

// std::to_string prints six decimals, so a verts_per_poly of 7 is reported as 7.000000.
std::string bad(const char* field, const char* rule, float value) {
    return std::string(field) + " must be " + rule + ", got " + std::to_string(value);
}

}  // namespace

std::string NavBuildSettings::problem() const {
    if (!positive(cell_size)) return bad("cell_size", "> 0", cell_size);
    // This also sets the least agent_height below: cells 0.2 m high ask for 0.6 m or more.
    if (!positive(cell_height)) return bad("cell_height", "> 0", cell_height);
    if (!non_negative(agent_radius)) return bad("agent_radius", ">= 0", agent_radius);
    // The voxel pass needs at least three cells of headroom.
    if (!(std::isfinite(agent_height) && agent_height >= cell_height * 3.0f))
        return bad("agent_height", "at least 3 cell heights", agent_height);
    if (!non_negative(max_climb)) return bad("max_climb", ">= 0", max_climb);
    if (!(std::isfinite(max_slope_degrees) && max_slope_degrees >= 0.0f && max_slope_degrees < 90.0f))
        return bad("max_slope_degrees", "in [0, 90)", max_slope_degrees);
    if (region_min_size < 0) return bad("region_min_size", ">= 0", float(region_min_size));
    if (region_merge_size < 0) return bad("region_merge_size", ">= 0", float(region_merge_size));
    if (!non_negative(edge_max_length)) return bad("edge_max_length", ">= 0", edge_max_length);
    if (!positive(edge_max_error)) return bad("edge_max_error", "> 0", edge_max_error);
    if (verts_per_poly < 3 || verts_per_poly > 6) return bad("verts_per_poly", "in [3, 6]", float(verts_per_poly));
    if (!non_negative(detail_sample_distance))
        return bad("detail_sample_distance", ">= 0", detail_sample_distance);
    if (!positive(detail_sample_max_error))
        return bad("detail_sample_max_error", "> 0", detail_sample_max_error);
    if (!non_negative(max_single_tile_size)) return bad("max_single_tile_size", ">= 0", max_single_tile_size);
    // Tiles narrower than a few agent widths are all border and no mesh.
    if (!(std::isfinite(tile_size) && tile_size >= cell_size * 16.0f))
        return bad("tile_size", "at least 16 cells", tile_size);
    // cell_size is known to be above 0 by now, so the division is defined. With 0.3 m cells, a
    // tile may be from 4.8 m to 1228.8 m wide.
    if (tile_size / cell_size > 4096.0f) return bad("tile_size", "at most 4096 cells", tile_size);
    return {};
}

}  // namespace fh
