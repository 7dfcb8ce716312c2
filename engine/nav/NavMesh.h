#pragma once
// A navigation mesh: the walkable surface of a scene as convex polygons, with queries
// for the nearest walkable point and for paths. Small scenes build as one tile; large
// terrain is built as a grid of tiles in parallel. Queries are not thread-safe.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

// Opaque here; only engine/nav sources see inside.
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace fh {

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. On failure (bad settings, no usable triangles, nothing
    // walkable, a build step failing) logs why, returns false and keeps the old mesh.
    // Triangles with bad indices or vertices are skipped with a log line.
    bool build(const NavGeometry& geometry, const NavBuildSettings& settings);

    bool built() const;
    int tile_count() const;     // 1 for a single-tile mesh; 0 before a build
    int polygon_count() const;
    Vec3 bounds_min() const;
    Vec3 bounds_max() const;
    const NavBuildSettings& settings() const { return settings_; }  // of the mesh in use

    // The closest walkable point within search_extents (half sizes of a box round p).
    // Walkable heights come from voxels, so they may sit up to one cell_height above
    // the ground they follow.
    std::optional<Vec3> nearest_point(Vec3 p, Vec3 search_extents) const;

    // Straight-path corners from `from` to `to`, both ends included, each snapped to
    // the mesh within about an agent's size. Returns false when either end is off the
    // mesh or `to` cannot be reached; in the latter case `out` holds the path to the
    // reachable point closest to `to`.
    bool find_path(Vec3 from, Vec3 to, std::vector<Vec3>& out) const;

private:
    friend class NavCrowd;

    // Shared with crowds, which keep the mesh they walk on alive and notice a rebuild.
    struct Shared {
        std::shared_ptr<dtNavMesh> mesh;
        std::uint64_t generation = 0;  // bumps on every successful build
        Vec3 bounds_min, bounds_max;
    };

    struct Query;  // Detour query and its buffers, in NavMesh.cpp

    Vec3 query_extents() const;

    // The walkable point nearest p within extents of it. Searches only where the mesh
    // is, since a box round a far point would cover a huge empty grid of tiles.
    static std::optional<Vec3> nearest_in(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                          const Shared& shared, Vec3 p, Vec3 extents);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Query> query_;
    NavBuildSettings settings_;
    int tiles_ = 0;
    int polygons_ = 0;
};

}  // namespace fh
