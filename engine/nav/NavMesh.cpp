/*
 * Turns terrain triangles and box obstacles into a Detour navigation mesh by way of Recast, then
 * answers nearest-point and path queries on it. A build cleans the input, tries a single tile when
 * the terrain is small enough, and otherwise, or when that fails, builds a grid of tiles on worker
 * threads. The mesh, its bounds and a generation number sit in a shared block that outlives any
 * one build, and they are replaced only after every step has succeeded, so a failed build leaves
 * the earlier mesh in use. Queries write to scratch buffers held by the object even though they
 * are const, so one object serves one thread at a time and must not be queried during a build.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace fh {

namespace {

constexpr unsigned short kWalkFlag = 1;  // the only polygon flag: plain walkable ground
constexpr int kMaxQueryNodes = 8192;     // enough for a path across a 400 m tiled mesh
// A longer corridor is cut off at this many polygons. Its last polygon is then not the target one,
// so find_path treats it as a partial route.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxStraightPoints = 2048;
constexpr int kMaxTileErrorsLogged = 3;

// Recast and Detour objects must go back through their own free functions, not delete. Passing the
// function as a template argument keeps the deleter stateless and the pointer one word wide.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, Freer<dtNavMeshQuery, dtFreeNavMeshQuery>>;

// Tile buffers come from Detour's allocator. The holder frees them until a mesh has accepted them,
// after which they must be released.
struct DataFreer {
    void operator()(unsigned char* p) const { dtFree(p); }
};
using TileData = std::unique_ptr<unsigned char, DataFreer>;

// Recast reports errors through its context; keep them to log from the calling thread.
class BuildContext final : public rcContext {
public:
    // Logging stays on because the messages become the text of a failed step; the timers are not
    // read, so they are off.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    // Warnings are kept along with errors, joined by "; ". The length is passed on, so msg need
    // not be read up to a terminator.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<std::size_t>(len));
    }
};

// The terrain as Recast wants it, bad triangles dropped and all facing up.
struct Soup {
    // All vertices are copied, used or not, so the indices of the geometry stay valid here without
    // remapping.
    std::vector<float> verts;
    std::vector<int> tris;
    // Bounds of the vertices that kept triangles use, not of every vertex. NavMesh::build may
    // widen the upper x and z afterwards.
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    int vertex_count() const { return static_cast<int>(verts.size() / 3); }
    int triangle_count() const { return static_cast<int>(tris.size() / 3); }
};

// An obstacle ready to rasterise: its inverse rotation and world bounds.
struct Box {
    Vec3 centre;
    Vec3 half;
    // Takes world directions and offsets into the box's own axes, where the box is a plain
    // symmetric range on each axis.
    Quat inverse;
    // Exact bounds, without the half-cell margin; rasterise_box adds that itself.
    float bmin[3];
    float bmax[3];
};

// Has three outcomes: an error, data, or neither, which means the tile holds nothing walkable and
// is not a failure.
struct TileOut {
    TileData data;
    int size = 0;
    int polygons = 0;
    std::string error;     // empty when the tile built (possibly with nothing walkable)
    bool too_big = false;  // vertex or polygon limits of one tile were hit
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// floor(v) as an index in [lo, hi]; clamps before converting, as far-off values would overflow.
int clamped_cell(float v, int lo, int hi) {
    // With lo 0 and hi 9, -3.2 gives 0, 4.7 gives 4 and 1e12 gives 9.
    return static_cast<int>(std::clamp(std::floor(v), static_cast<float>(lo), static_cast<float>(hi)));
}

// Returns false when no triangle survives the checks; bounds are then left at zero.
bool prepare_soup(const NavGeometry& g, Soup& soup) {
    const int vertex_count = static_cast<int>(g.vertices.size());
    soup.verts.resize(g.vertices.size() * 3);
    for (int i = 0; i < vertex_count; ++i) {
        soup.verts[i * 3 + 0] = g.vertices[i].x;
        soup.verts[i * 3 + 1] = g.vertices[i].y;
        soup.verts[i * 3 + 2] = g.vertices[i].z;
    }

    // Rounds down to whole triangles: 7 indices give 6, and the last one is reported and ignored.
    const std::size_t whole = g.indices.size() / 3 * 3;
    if (whole != g.indices.size())
        log_line("nav: " + std::to_string(g.indices.size() - whole) +
                 " trailing indices ignored (not a whole triangle)");

    int bad_index = 0, bad_vertex = 0;
    // Marks vertices of kept triangles, so that a stray or non-finite vertex nobody uses cannot
    // stretch the bounds.
    std::vector<bool> used(g.vertices.size(), false);
    soup.tris.reserve(whole);
    for (std::size_t t = 0; t < whole; t += 3) {
        int a = g.indices[t], b = g.indices[t + 1], c = g.indices[t + 2];
        // This test must come before the vertices are read, as the indices are caller data.
        if (a < 0 || b < 0 || c < 0 || a >= vertex_count || b >= vertex_count || c >= vertex_count) {
            ++bad_index;
            continue;
        }
        Vec3 va = g.vertices[a], vb = g.vertices[b], vc = g.vertices[c];
        if (!finite(va) || !finite(vb) || !finite(vc)) {
            ++bad_vertex;
            continue;
        }
        // Recast treats a face as ground only when it faces up; colliders come in
        // either winding, so turn the downward ones over.
        Vec3 e0 = vb - va, e1 = vc - va;
        // This is the y part of e0 × e1. For a (0,0,0), b (1,0,0), c (0,0,1) it is 0·0 - 1·1 = -1,
        // so b and c swap and the face points up. An upright face gives 0 and stays as it is.
        if (e0.z * e1.x - e0.x * e1.z < 0.0f) std::swap(b, c);
        soup.tris.insert(soup.tris.end(), {a, b, c});
        used[a] = used[b] = used[c] = true;
    }
    if (bad_index > 0)
        log_line("nav: skipped " + std::to_string(bad_index) + " triangles with vertex indices out of range");
    if (bad_vertex > 0)
        log_line("nav: skipped " + std::to_string(bad_vertex) + " triangles with non-finite vertices");
    if (soup.tris.empty()) return false;

    const float inf = std::numeric_limits<float>::infinity();
    // Starting inside out lets the first used vertex set both ends. At least one triangle was
    // kept, so the infinities never remain.
    float lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
    for (int i = 0; i < vertex_count; ++i) {
        if (!used[i]) continue;
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], soup.verts[i * 3 + k]);
            hi[k] = std::max(hi[k], soup.verts[i * 3 + k]);
        }
    }
    std::copy(lo, lo + 3, soup.bmin);
    std::copy(hi, hi + 3, soup.bmax);
    return true;
}

// Returned indices are those of the kept boxes, not of the input obstacles, once any obstacle has
// been skipped.
std::vector<Box> prepare_boxes(const std::vector<NavObstacle>& obstacles) {
    std::vector<Box> boxes;
    boxes.reserve(obstacles.size());
    int skipped = 0;
    for (const NavObstacle& o : obstacles) {
        // Normalising first means the rotation need not have unit length. A result whose w is not
        // finite rejects the obstacle below.
        Quat q = o.rotation.normalized();
        bool ok = finite(o.centre) && finite(o.half_extents) && std::isfinite(q.w) && o.half_extents.x > 0 &&
                  o.half_extents.y > 0 && o.half_extents.z > 0;
        if (!ok) {
            ++skipped;
            continue;
        }
        Box b{o.centre, o.half_extents, q.inverse(), {}, {}};
        // World bounds: each world axis sees the box's half extents through |R|.
        Vec3 ax = q * Vec3{o.half_extents.x, 0, 0};
        Vec3 ay = q * Vec3{0, o.half_extents.y, 0};
        Vec3 az = q * Vec3{0, 0, o.half_extents.z};
        // Half extents (2, 1, 1) turned 45° about y reach 2 · 0.707 + 1 · 0.707 = 2.12 m along x
        // and along z, and still 1 m along y.
        Vec3 reach{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                   std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
        Vec3 lo = o.centre - reach, hi = o.centre + reach;
        b.bmin[0] = lo.x, b.bmin[1] = lo.y, b.bmin[2] = lo.z;
        b.bmax[0] = hi.x, b.bmax[1] = hi.y, b.bmax[2] = hi.z;
        boxes.push_back(b);
    }
    if (skipped > 0)
        log_line("nav: skipped " + std::to_string(skipped) +
                 " obstacles with non-finite values or sizes not above zero");
    return boxes;
}

// Fills each cell column the box passes through with a solid, unwalkable span, so
// ground under it is covered and ground beside it sees a wall. Columns are tested at
// their centre against the box grown by half a cell, so a box never slips between
// cell centres.
bool rasterise_box(rcContext& ctx, rcHeightfield& hf, const Box& box, int max_span) {
    const float cs = hf.cs, ch = hf.ch, pad = cs * 0.5f;
    // The margin applies to height as well, so the blocked span also grows by half a cell at top
    // and bottom.
    const float half[3] = {box.half.x + pad, box.half.y + pad, box.half.z + pad};
    // One past the grid on each side, so a box wholly off it makes an empty range.
    const int x0 = std::max(0, clamped_cell((box.bmin[0] - pad - hf.bmin[0]) / cs, -1, hf.width));
    // On a grid 10 cells wide, a box far to the right gives x0 = 10 and x1 = 9, and one far to the
    // left gives x0 = 0 and x1 = -1. Either way the loop does not run.
    const int x1 = std::min(hf.width - 1, clamped_cell((box.bmax[0] + pad - hf.bmin[0]) / cs, -1, hf.width));
    const int z0 = std::max(0, clamped_cell((box.bmin[2] - pad - hf.bmin[2]) / cs, -1, hf.height));
    const int z1 = std::min(hf.height - 1, clamped_cell((box.bmax[2] + pad - hf.bmin[2]) / cs, -1, hf.height));
    // World up seen in box axes. Each column is a line in this direction, so it is the same for
    // all columns and is worked out once.
    const Vec3 up = box.inverse * Vec3::up();
    const float d[3] = {up.x, up.y, up.z};

    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // The line starts at world height 0, which is what lets t be read directly as a height
            // further down.
            Vec3 column{hf.bmin[0] + (x + 0.5f) * cs, 0.0f, hf.bmin[2] + (z + 0.5f) * cs};
            Vec3 local = box.inverse * (column - box.centre);
            const float o[3] = {local.x, local.y, local.z};
            // The column starts as an endless line; each pair of box faces cuts [t0, t1] shorter,
            // and an empty range means a miss.
            float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
            bool hit = true;
            for (int k = 0; k < 3 && hit; ++k) {
                // The line runs parallel to this pair of faces, so dividing would blow up. It
                // either lies between them for its whole length or misses the box.
                if (std::fabs(d[k]) < 1e-6f) {
                    hit = std::fabs(o[k]) <= half[k];
                    continue;
                }
                // With half 1.05, start -3 and direction 1, the line enters at 1.95 and leaves at
                // 4.05. A negative direction swaps the two, hence the exchange below.
                float a = (-half[k] - o[k]) / d[k], b = (half[k] - o[k]) / d[k];
                if (a > b) std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
                hit = t0 <= t1;
            }
            if (!hit) continue;
            // The column is vertical with unit speed, so t is world height.
            const float lo = (t0 - hf.bmin[1]) / ch, hi = (t1 - hf.bmin[1]) / ch;
            // Skips a stretch wholly below or above the grid; clamping it instead would leave a
            // false block at the floor or the ceiling.
            if (hi < 0.0f || lo > static_cast<float>(max_span)) continue;
            // The bottom rounds down and the top rounds up, so lo 2.3 and hi 7.1 fill voxels 2 up
            // to 8. Capping smin at max_span - 1 leaves room for the one voxel that smax
            // guarantees.
            const int smin = clamped_cell(lo, 0, max_span - 1);
            const int smax = std::max(smin + 1, std::min(max_span, clamped_cell(std::ceil(hi), 0, max_span)));
            // Merge threshold 0: a box top even one voxel above the ground stays unwalkable.
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                           RC_NULL_AREA, 0))
                return false;
        }
    }
    // Missing the grid or every column counts as success too; false only comes from a span that
    // could not be added.
    return true;
}

// Turns metres into voxel counts, rounding towards more clearance: height and radius go up, climb
// goes down. With cells 0.3 wide and 0.2 high, a 1.9 m agent needs 10 voxels, a 0.5 m radius 2
// cells, and a 0.5 m climb allows 2 voxels.
rcConfig base_config(const NavBuildSettings& s, const Soup& soup) {
    rcConfig c;
    std::memset(&c, 0, sizeof(c));
    c.cs = s.cell_size;
    c.ch = s.cell_height;
    c.walkableSlopeAngle = s.max_slope_degrees;
    c.walkableHeight = static_cast<int>(std::ceil(s.agent_height / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.max_climb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / c.cs));
    c.maxEdgeLen = static_cast<int>(s.edge_max_length / c.cs);
    c.maxSimplificationError = s.edge_max_error;
    // The settings give the side of a square in cells while Recast wants an area, so 8 becomes 64
    // cells.
    c.minRegionArea = s.region_min_size * s.region_min_size;
    c.mergeRegionArea = s.region_merge_size * s.region_merge_size;
    c.maxVertsPerPoly = s.verts_per_poly;
    // The setting counts cells and Recast wants metres. Below 0.9 of a cell, sampling is turned
    // off with 0.
    c.detailSampleDist = s.detail_sample_distance < 0.9f ? 0.0f : c.cs * s.detail_sample_distance;
    c.detailSampleMaxError = c.ch * s.detail_sample_max_error;
    std::copy(soup.bmin, soup.bmin + 3, c.bmin);
    std::copy(soup.bmax, soup.bmax + 3, c.bmax);
    // Headroom over the highest ground, so obstacles standing on it have a top.
    c.bmax[1] = std::max(soup.bmax[1], soup.bmin[1] + c.ch) + s.agent_height + c.ch;
    return c;
}

// One Recast pass over a tile (or the whole terrain as a single tile).
TileOut build_tile(const Soup& soup, const std::vector<int>* tri_ids, const std::vector<Box>& boxes,
                   const std::vector<int>* box_ids, const rcConfig& cfg, const NavBuildSettings& s, int tx, int ty,
                   int max_polys) {
    // A null tri_ids or box_ids stands for every triangle or box. Otherwise they list the ones
    // touching this tile, border included.
    TileOut out;
    BuildContext ctx;
    // Puts the failed step in front of what Recast reported. It moves out away, so its result must
    // be returned at once.
    auto fail = [&](const char* step) {
        out.error = std::string(step) + (ctx.errors.empty() ? "" : ": " + ctx.errors);
        return std::move(out);
    };

    // Triangles of this tile (all of them for a single tile).
    std::vector<int> local;
    const int* tris = soup.tris.data();
    int nt = soup.triangle_count();
    if (tri_ids) {
        // Without terrain there is no ground to walk on, whatever obstacles touch the tile, so
        // this is an empty success.
        if (tri_ids->empty()) return out;
        local.reserve(tri_ids->size() * 3);
        // Only the triangle list is gathered per tile. The indices still point into the soup's
        // common vertices, which tiles built at the same time only read.
        for (int t : *tri_ids) local.insert(local.end(), {soup.tris[t * 3], soup.tris[t * 3 + 1], soup.tris[t * 3 + 2]});
        tris = local.data();
        nt = static_cast<int>(tri_ids->size());
    }
    // Starts as unwalkable; the next call marks just the triangles whose slope is within the
    // limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), soup.vertex_count(), tris, nt,
                            areas.data());

    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), soup.vertex_count(), tris, areas.data(), nt, *hf,
                              cfg.walkableClimb))
        return fail("rasterising terrain");
    // Height of the grid in voxels, used to clip obstacles. Terrain goes in first and obstacles on
    // top of it, all before the filters look at the spans.
    const int max_span = static_cast<int>(std::ceil((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch));
    auto add_box = [&](const Box& b) { return rasterise_box(ctx, *hf, b, max_span); };
    if (box_ids) {
        for (int i : *box_ids)
            if (!add_box(boxes[i])) return fail("rasterising obstacles");
    } else {
        for (const Box& b : boxes)
            if (!add_box(b)) return fail("rasterising obstacles");
    }

    // This filter can turn spans walkable, so it runs before the two that take walkability away;
    // run later, it would undo their work on ledges and low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compact heightfield");
    // The compact form replaces the voxel spans, so they are freed before the next large
    // allocations.
    hf.reset();
    // Pulls the walkable area back from walls by the agent's radius, so later queries can treat an
    // agent as a point. It has to precede the distance field and regions, which are built from
    // what remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    // Regions grow from the distance field made just before. The border is 0 for a single tile; in
    // a tiled build it keeps the overlap out of the regions.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    if (cset->nconts == 0) return out;  // nothing walkable here

    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        out.too_big = ctx.errors.find("Too many") != std::string::npos;
        return fail("polygons");
    }
    if (pmesh->npolys == 0) return out;
    // Vertex indices are 16-bit and 0xffff marks an unused one. In a tiled build max_polys is what
    // the polygon bits of a reference can address.
    if (pmesh->nverts >= 0xffff || pmesh->npolys > max_polys) {
        out.too_big = true;
        out.error = std::to_string(pmesh->nverts) + " vertices and " + std::to_string(pmesh->npolys) +
                    " polygons are more than one tile holds";
        return out;
    }
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact heightfield, which is why that one is kept until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("height detail");

    // The query filter asks for kWalkFlag, so a polygon left at 0 is never returned or crossed.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p;
    // Zeroing also leaves the fields for off-mesh links empty, so the tile has none.
    std::memset(&p, 0, sizeof(p));
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the voxel counts of the same names in cfg.
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.max_climb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // Taken from the polygon mesh, not from cfg: Recast has already cut the border off these
    // bounds, so neighbouring tiles meet without overlapping.
    std::copy(pmesh->bmin, pmesh->bmin + 3, p.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // Speeds up finding the polygons inside a search box, which every nearest-point lookup does.
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        out.too_big = true;
        out.error = "packing the tile failed";
        return out;
    }
    // From here out owns the buffer, until the caller hands it to a mesh.
    out.data.reset(data);
    out.size = size;
    out.polygons = pmesh->npolys;
    return out;
}

using MeshPtr = std::shared_ptr<dtNavMesh>;

// The deleter travels with the pointer, so whoever still holds an old mesh keeps it alive and
// frees it properly. A failed allocation gives a null pointer, which callers test.
MeshPtr new_mesh() { return MeshPtr(dtAllocNavMesh(), [](dtNavMesh* m) { dtFreeNavMesh(m); }); }

// Smallest power of two not below v: 5 gives 8, 8 gives 8, 0 gives 1. v must not exceed 2^31, the
// largest power that fits.
unsigned int next_pow2(unsigned int v) {
    unsigned int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Exact for powers of two, as 8 gives 3; both 0 and 1 give 0.
int log2_floor(unsigned int v) {
    int r = 0;
    while (v >>= 1) ++r;
    return r;
}

// Written only on success. Zero polygons tells NavMesh::build that the terrain was processed but
// nothing in it is walkable.
struct Result {
    MeshPtr mesh;
    int tiles = 0;
    int polygons = 0;
};

bool build_single(const Soup& soup, const std::vector<Box>& boxes, const NavBuildSettings& s, Result& result,
                  std::string& why) {
    rcConfig cfg = base_config(s, soup);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // One tile still addresses polygons with a 32-bit reference; 2^20 is far past any real scene.
    TileOut tile = build_tile(soup, nullptr, boxes, nullptr, cfg, s, 0, 0, 1 << 20);
    // With nothing walkable this returns true and leaves result untouched, so NavMesh::build
    // reports it without trying tiles on the same terrain.
    if (!tile.error.empty() || !tile.data) {
        why = tile.error;
        return tile.error.empty();  // empty error and no data: nothing walkable
    }
    MeshPtr mesh = new_mesh();
    if (!mesh) {
        why = "out of memory";
        return false;
    }
    // The flag makes the mesh free the buffer in time. Until init succeeds the tile still owns it,
    // so the failure path below frees it exactly once.
    if (dtStatusFailed(mesh->init(tile.data.get(), tile.size, DT_TILE_FREE_DATA))) {
        why = "the single tile did not load";
        return false;
    }
    tile.data.release();  // the mesh owns it now
    result = {mesh, 1, tile.polygons};
    return true;
}

bool build_tiled(const Soup& soup, const std::vector<Box>& boxes, const NavBuildSettings& s, Result& result,
                 std::string& why) {
    rcConfig cfg = base_config(s, soup);
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Whole cells per tile, rounded down: 32 m at 0.3 m a cell gives 106.
    const int ts = static_cast<int>(s.tile_size / s.cell_size);
    // Rounds up so the last, partly filled tile counts: 250 cells at 106 a tile need (250 + 105) /
    // 106 = 3.
    const int tw = (gw + ts - 1) / ts, th = (gh + ts - 1) / ts;
    const int tile_count = tw * th;
    // 32-bit polygon references: tile bits and polygon bits share 22.
    const int tile_bits = log2_floor(next_pow2(static_cast<unsigned int>(tile_count)));
    // 14 tile bits leave 8 for polygons, or 256 a tile. At the other end, 12 tiles round up to 16,
    // take 4 bits and leave 18. The remaining 10 bits of a reference are the salt Detour insists
    // on.
    if (tile_bits > 14) {
        why = std::to_string(tile_count) + " tiles are too many; raise tile_size";
        return false;
    }
    const int poly_bits = 22 - tile_bits;

    cfg.tileSize = ts;
    // The overlap covers the erosion radius plus a few cells, so a tile sees the walls and ground
    // just beyond its edge and its seams match those of its neighbours.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = ts + cfg.borderSize * 2;
    cfg.height = ts + cfg.borderSize * 2;
    // Computed from the rounded cell count, not from the setting: 106 cells of 0.3 m are 31.8 m,
    // not 32. Tile positions and the mesh parameters must both use this value or the tiles would
    // drift apart.
    const float tile_world = ts * cfg.cs;
    const float border_world = cfg.borderSize * cfg.cs;

    // Sort triangles and obstacles into the tiles their bounds (plus border) touch.
    std::vector<std::vector<int>> tile_tris(tile_count), tile_boxes(tile_count);
    // One id can land in several tiles. With 31.8 m tiles and a 1.5 m border, a triangle from 30
    // to 31 m covers 28.5 to 32.5 m and goes into tiles 0 and 1.
    auto spread = [&](const float* lo, const float* hi, int id, std::vector<std::vector<int>>& into) {
        auto cell = [&](float v, float origin, int n) { return clamped_cell((v - origin) / tile_world, 0, n - 1); };
        const int x0 = cell(lo[0] - border_world, soup.bmin[0], tw), x1 = cell(hi[0] + border_world, soup.bmin[0], tw);
        const int z0 = cell(lo[2] - border_world, soup.bmin[2], th), z1 = cell(hi[2] + border_world, soup.bmin[2], th);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) into[z * tw + x].push_back(id);
    };
    for (int t = 0; t < soup.triangle_count(); ++t) {
        float lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            const float a = soup.verts[soup.tris[t * 3] * 3 + k], b = soup.verts[soup.tris[t * 3 + 1] * 3 + k],
                        c = soup.verts[soup.tris[t * 3 + 2] * 3 + k];
            lo[k] = std::min({a, b, c});
            hi[k] = std::max({a, b, c});
        }
        spread(lo, hi, t, tile_tris);
    }
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        // An obstacle wholly beside the terrain is dropped, as the clamping in spread would
        // otherwise put it in an edge tile. Height plays no part in choosing tiles.
        if (boxes[i].bmax[0] < soup.bmin[0] || boxes[i].bmin[0] > soup.bmax[0] || boxes[i].bmax[2] < soup.bmin[2] ||
            boxes[i].bmin[2] > soup.bmax[2])
            continue;
        spread(boxes[i].bmin, boxes[i].bmax, i, tile_boxes);
    }

    // Tiles are independent: build them in parallel, add them to the mesh here.
    std::vector<TileOut> tiles(static_cast<std::size_t>(tile_count));
    std::atomic<int> next{0};
    auto work = [&] {
        // Each fetch claims one index, so a slow tile holds up one worker while the others go on
        // with the rest.
        for (int i; (i = next.fetch_add(1)) < tile_count;) {
            const int tx = i % tw, ty = i / tw;
            // The copy keeps the vertical bounds of the whole terrain, so voxel heights start from
            // the same level in every tile.
            rcConfig tc = cfg;
            // With the numbers above, tile 1 spans 30.3 to 65.1 m, which is 116 cells: 106 of its
            // own and 5 of border on each side.
            tc.bmin[0] = soup.bmin[0] + tx * tile_world - border_world;
            tc.bmin[2] = soup.bmin[2] + ty * tile_world - border_world;
            tc.bmax[0] = soup.bmin[0] + (tx + 1) * tile_world + border_world;
            tc.bmax[2] = soup.bmin[2] + (ty + 1) * tile_world + border_world;
            tiles[i] = build_tile(soup, &tile_tris[i], boxes, &tile_boxes[i], tc, s, tx, ty, 1 << poly_bits);
        }
    };
    // The standard library may report 0 when it cannot tell, hence at least 1.
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const int workers = std::min({static_cast<int>(hw), 16, tile_count});
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too; a single worker starts no thread at
    // all.
    for (int k = 1; k < workers; ++k) pool.emplace_back(work);
    work();
    // The results, and the logging of errors, must wait until every worker is done.
    for (std::thread& t : pool) t.join();

    int failed = 0;
    for (int i = 0; i < tile_count; ++i) {
        if (tiles[i].error.empty()) continue;
        // Counts every failure but logs only the first few, so a bad setting does not flood the
        // log.
        if (++failed <= kMaxTileErrorsLogged)
            log_line("nav: tile (" + std::to_string(i % tw) + ", " + std::to_string(i / tw) + "): " + tiles[i].error);
    }
    // One failed tile fails the build, since leaving it out would put an unexplained hole in the
    // mesh.
    if (failed > 0) {
        why = std::to_string(failed) + " of " + std::to_string(tile_count) + " tiles failed";
        return false;
    }

    MeshPtr mesh = new_mesh();
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    // The corner of tile (0, 0) without its border, matching the origin used for the tile bounds.
    std::copy(soup.bmin, soup.bmin + 3, params.orig);
    params.tileWidth = tile_world;
    params.tileHeight = tile_world;
    // Full powers of two, so Detour splits its references into the same bits as were planned
    // above.
    params.maxTiles = 1 << tile_bits;
    params.maxPolys = 1 << poly_bits;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        why = "tiled mesh did not initialise";
        return false;
    }
    // Collected separately, so result stays untouched if a later tile does not load.
    Result r{mesh, 0, 0};
    for (TileOut& t : tiles) {
        // A tile with nothing walkable is left out of the grid, which is not an error.
        if (!t.data) continue;
        if (dtStatusFailed(mesh->addTile(t.data.get(), t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            why = "a tile did not load";
            return false;
        }
        t.data.release();
        ++r.tiles;
        r.polygons += t.polygons;
    }
    result = r;
    return true;
}

}  // namespace

// Filter and scratch space reused by each lookup to avoid allocating per call; this is the state
// that concurrent queries would overwrite.
struct NavMesh::Query {
    QueryPtr query{dtAllocNavMeshQuery()};
    dtQueryFilter filter;
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    // Three floats a point.
    std::vector<float> straight = std::vector<float>(kMaxStraightPoints * 3);

    Query() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }
};

// The shared block exists from the start with no mesh in it. Builds change its contents and never
// swap the block, so a holder who took it early sees later meshes.
NavMesh::NavMesh() : shared_(std::make_shared<Shared>()), query_(std::make_unique<Query>()) {}

NavMesh::~NavMesh() = default;

bool NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    auto failed = [](const std::string& why) {
        log_line("nav: build failed: " + why);
        return false;
    };
    // A non-empty text rejects the settings before any of them is used as a divisor.
    if (std::string problem = settings.problem(); !problem.empty()) return failed(problem);

    Soup soup;
    if (!prepare_soup(geometry, soup)) return failed("no usable triangles in the geometry");
    // Past the world's extent a float's step outgrows the voxels, and Recast's clipping
    // of triangles into cells runs over its buffers.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(soup.bmin[k]) > world_extent || std::fabs(soup.bmax[k]) > world_extent)
            return failed("the geometry reaches beyond the world's extent (" +
                          std::to_string(static_cast<int>(world_extent)) + " m from the origin)");
    const std::vector<Box> boxes = prepare_boxes(geometry.obstacles);
    // Recast needs a grid at least a cell wide and deep (upright faces alone have none).
    for (int k : {0, 2}) soup.bmax[k] = std::max(soup.bmax[k], soup.bmin[k] + settings.cell_size);
    // Span heights have a fixed number of bits, at most 8191 voxels. Nine tenths of that at 0.2 m
    // a voxel allows about 1474 m. The agent's height counts because base_config adds it on top of
    // the terrain.
    if ((soup.bmax[1] - soup.bmin[1] + settings.agent_height) / settings.cell_height > RC_SPAN_MAX_HEIGHT * 0.9f)
        return failed("terrain height range is too large for cell_height " + std::to_string(settings.cell_height));

    Result result;
    std::string why;
    const float width = soup.bmax[0] - soup.bmin[0], depth = soup.bmax[2] - soup.bmin[2];
    bool ok = false;
    // The longer horizontal side decides. A single tile may still fail on its vertex limit, and
    // then the tiled build gets its turn.
    if (std::max(width, depth) <= settings.max_single_tile_size) {
        ok = build_single(soup, boxes, settings, result, why);
        if (!ok) {
            log_line("nav: single tile failed (" + why + "); building tiles");
            why.clear();
        }
    }
    if (!ok) ok = build_tiled(soup, boxes, settings, result, why);
    if (!ok) return failed(why);
    if (result.polygons == 0) return failed("nothing in the geometry is walkable");

    QueryPtr query(dtAllocNavMeshQuery());
    // The last step that can fail; up to here only local values have changed.
    if (!query || dtStatusFailed(query->init(result.mesh.get(), kMaxQueryNodes))) return failed("query did not initialise");

    // Replaced before the mesh, because the old query points into the old mesh, which may be freed
    // by the next line.
    query_->query = std::move(query);
    shared_->mesh = result.mesh;
    // Lets a holder of the shared block notice a rebuild by comparing numbers.
    shared_->generation += 1;
    // Terrain bounds only; obstacles do not extend them. nearest_in uses them to cut down its
    // search box.
    shared_->bounds_min = {soup.bmin[0], soup.bmin[1], soup.bmin[2]};
    shared_->bounds_max = {soup.bmax[0], soup.bmax[1], soup.bmax[2]};
    settings_ = settings;
    tiles_ = result.tiles;
    polygons_ = result.polygons;
    return true;
}

bool NavMesh::built() const { return shared_->mesh != nullptr; }
int NavMesh::tile_count() const { return tiles_; }
int NavMesh::polygon_count() const { return polygons_; }
Vec3 NavMesh::bounds_min() const { return shared_->bounds_min; }
Vec3 NavMesh::bounds_max() const { return shared_->bounds_max; }

// Half sizes of the box in which path ends are looked up, with a floor for small agents: a radius
// of 0.4 m gives 1 m, not 0.8, while 0.6 m gives 1.2 m.
Vec3 NavMesh::query_extents() const {
    return {std::max(settings_.agent_radius * 2.0f, 1.0f), std::max(settings_.agent_height, 2.0f),
            std::max(settings_.agent_radius * 2.0f, 1.0f)};
}

namespace {

// Keeps the polygon whose closest point is nearest to p.
class NearestPolygon final : public dtPolyQuery {
public:
    // Keeps a reference and a bare pointer, so both arguments must outlive the object.
    NearestPolygon(const dtNavMeshQuery& query, const float* p) : query_(query), p_(p) {}

    // Detour may deliver the polygons in several batches, so the best so far lives in members. A
    // polygon that cannot be evaluated is passed over.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float c[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], p_, c, nullptr))) continue;
            const float dx = c[0] - p_[0], dy = c[1] - p_[1], dz = c[2] - p_[2];
            // Squared straight distance, which orders the same as the true one. Height counts as
            // much as the other axes, so under a bridge the ground wins if it is nearer.
            const float d = dx * dx + dy * dy + dz * dz;
            if (d < best_) {
                best_ = d;
                found_ = true;
                point_ = {c[0], c[1], c[2]};
            }
        }
    }

    std::optional<Vec3> result() const { return found_ ? std::optional<Vec3>(point_) : std::nullopt; }

private:
    const dtNavMeshQuery& query_;
    const float* p_;
    float best_ = std::numeric_limits<float>::infinity();
    bool found_ = false;
    Vec3 point_;
};

}  // namespace

std::optional<Vec3> NavMesh::nearest_in(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Shared& shared,
                                        Vec3 p, Vec3 extents) {
    // Search box round p, cut down to the mesh's bounds (with a little slack for
    // detail heights).
    const Vec3 slack{1.0f, 1.0f, 1.0f};
    // The cut also means that enormous extents cost no more than searching the whole mesh.
    const Vec3 mesh_lo = shared.bounds_min - slack, mesh_hi = shared.bounds_max + slack;
    const Vec3 lo{std::max(p.x - extents.x, mesh_lo.x), std::max(p.y - extents.y, mesh_lo.y),
                  std::max(p.z - extents.z, mesh_lo.z)};
    const Vec3 hi{std::min(p.x + extents.x, mesh_hi.x), std::min(p.y + extents.y, mesh_hi.y),
                  std::min(p.z + extents.z, mesh_hi.z)};
    // A point at x = 120 with 5 m extents over a mesh ending at x = 100 gives lo 115 and hi 101:
    // the box misses the mesh and there is no answer.
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return std::nullopt;
    const Vec3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const float centre[3] = {mid.x, mid.y, mid.z}, half_extents[3] = {half.x, half.y, half.z};
    // Distances are measured from the asked point, not from the box's centre, which moves when one
    // side is cut.
    const float target[3] = {p.x, p.y, p.z};
    NearestPolygon nearest(query, target);
    if (dtStatusFailed(query.queryPolygons(centre, half_extents, &filter, &nearest))) return std::nullopt;
    // The box picks polygons by their bounds, so the point found on one of them can lie somewhat
    // outside the extents.
    return nearest.result();
}

std::optional<Vec3> NavMesh::nearest_point(Vec3 p, Vec3 search_extents) const {
    if (!built()) {
        log_line("nav: nearest_point on a mesh that is not built");
        return std::nullopt;
    }
    if (!finite(p) || !finite(search_extents)) {
        log_line("nav: nearest_point with a non-finite point or extents");
        return std::nullopt;
    }
    // The sign of an extent is ignored, as a negative one would turn the search box inside out.
    const Vec3 e{std::fabs(search_extents.x), std::fabs(search_extents.y), std::fabs(search_extents.z)};
    return nearest_in(*query_->query, query_->filter, *shared_, p, e);
}

bool NavMesh::find_path(Vec3 from, Vec3 to, std::vector<Vec3>& out) const {
    // Cleared first, so every early return leaves an empty route and never an old one.
    out.clear();
    if (!built()) {
        log_line("nav: find_path on a mesh that is not built");
        return false;
    }
    if (!finite(from) || !finite(to)) {
        log_line("nav: find_path with a non-finite point");
        return false;
    }
    Query& q = *query_;
    const Vec3 e = query_extents();
    const float extents[3] = {e.x, e.y, e.z};
    const float from_c[3] = {from.x, from.y, from.z}, to_c[3] = {to.x, to.y, to.z};
    dtPolyRef start = 0, end = 0;
    float start_pos[3], end_pos[3];
    // Both ends snap to the mesh, so the route starts at start_pos, not exactly at from. A lookup
    // that finds nothing leaves the reference at 0, which is tested below.
    q.query->findNearestPoly(from_c, extents, &q.filter, &start, start_pos);
    q.query->findNearestPoly(to_c, extents, &q.filter, &end, end_pos);
    if (start == 0 || end == 0) return false;

    int npolys = 0;
    const dtStatus status =
        q.query->findPath(start, end, start_pos, end_pos, &q.filter, q.polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(status) || npolys == 0) return false;
    // Detour reports success even when it cannot reach the target, and then ends at the polygon
    // that came closest. Only the last entry tells the two cases apart.
    const bool complete = q.polys[npolys - 1] == end;
    if (!complete) {
        // Stop at the reachable point closest to where we wanted to go.
        float closest[3];
        if (dtStatusFailed(q.query->closestPointOnPoly(q.polys[npolys - 1], end_pos, closest, nullptr))) return false;
        std::copy(closest, closest + 3, end_pos);
    }

    int npoints = 0;
    // Pulls the polygon corridor tight into corner points, starting and ending at the snapped
    // positions.
    if (dtStatusFailed(q.query->findStraightPath(start_pos, end_pos, q.polys.data(), npolys, q.straight.data(), nullptr,
                                                 nullptr, &npoints, kMaxStraightPoints)))
        return false;
    out.reserve(static_cast<std::size_t>(npoints));
    for (int i = 0; i < npoints; ++i) out.push_back({q.straight[i * 3], q.straight[i * 3 + 1], q.straight[i * 3 + 2]});
    // False with points in out means a partial route that can still be walked; false with out
    // empty means no route was found.
    return complete;
}

}  // namespace fh
