/*
 * Builds navigation meshes from small made-up geometry and checks the paths and nearest points
 * they give. Each test assembles triangles and box obstacles, builds a mesh with the default
 * settings or deliberately bad ones, and queries it. Paths are judged by their corners, by the
 * legs between them and by total length, so a route that is valid but wasteful fails too. Bad
 * input is checked through the captured log, and a failed build must leave an earlier mesh usable.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "tests/nav/NavScenes.h"

namespace fh {
namespace {

using test::crosses_footprint;
using test::flat_plane;
using test::inside;

// Starts at the second corner, so an empty path or a single point has length 0.
float path_length(const std::vector<Vec3>& path) {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += distance(path[i - 1], path[i]);
    return total;
}

// A 50 x 50 m plane with a box standing in the middle.
NavGeometry plane_with(const NavObstacle& box) {
    NavGeometry g = flat_plane(50.0f);
    g.obstacles.push_back(box);
    return g;
}

struct BoxCase {
    const char* name;
    NavObstacle box;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class PathAroundBox : public ::testing::TestWithParam<BoxCase> {};

// Both ends lie on the line through the box's centre, so the path has to bend. Its length may
// exceed the straight 40 m by the box's full depth in z plus 4 m, which is 50 m for the square
// box.
TEST_P(PathAroundBox, GoesRoundTheBoxWithNoCornerOrLegInsideIt) {
    const NavObstacle& box = GetParam().box;
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(plane_with(box), NavBuildSettings{}));
    EXPECT_EQ(mesh.tile_count(), 1);

    std::vector<Vec3> path;
    ASSERT_TRUE(mesh.find_path({-20, 0, 0}, {20, 0, 0}, path));
    // Start, at least one turn, and end.
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the box";
    EXPECT_LT(distance(path.front(), {-20, 0, 0}), 0.3f);
    EXPECT_LT(distance(path.back(), {20, 0, 0}), 0.3f);
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Path points lie near y = 0, level with the bottom of two of the boxes, and inside()
        // counts only points strictly within. Without the 0.5 m lift a corner under such a box
        // could pass unnoticed.
        EXPECT_FALSE(inside(box, path[i] + Vec3{0, 0.5f, 0})) << "corner " << i << " is inside the box";
        // Corners alone are not enough: two of them can lie outside the box while the leg between
        // them cuts through it.
        if (i > 0) {
            EXPECT_FALSE(crosses_footprint(box, path[i - 1], path[i])) << "leg " << i << " cuts the box";
        }
    }
    // Round the box, not the long way about.
    EXPECT_LT(path_length(path), 40.0f + 2.0f * box.half_extents.z + 4.0f);
}

// The turned box has sides that run diagonally across the mesh's cells, and the sunk one is
// centred at ground level, so half of it is below the plane. The last argument supplies the test
// name suffix, which must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Boxes, PathAroundBox,
                         ::testing::Values(BoxCase{"square", {{0, 1, 0}, {3, 1, 3}, Quat::identity()}},
                                           BoxCase{"turned", {{0, 1, 0}, {1, 1, 6}, Quat::euler({0, 45, 0})}},
                                           BoxCase{"sunk", {{0, 0, 0}, {2, 2, 8}, Quat::identity()}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, ObstacleHighEnoughToWalkUnderDoesNotBlock) {
    struct Case {
        float bottom;  // m above the ground
        bool blocks;
    };
    for (Case c : {Case{0.5f, true}, Case{1.5f, true}, Case{3.0f, false}}) {
        NavMesh mesh;
        // The box is 2 m high, so its centre is 1 m above its bottom. A path of two points means
        // it ran straight beneath.
        ASSERT_TRUE(mesh.build(plane_with({{0, c.bottom + 1.0f, 0}, {3, 1, 3}, Quat::identity()}), NavBuildSettings{}));
        std::vector<Vec3> path;
        ASSERT_TRUE(mesh.find_path({-20, 0, 0}, {20, 0, 0}, path));
        EXPECT_EQ(path.size() > 2, c.blocks) << "box bottom at " << c.bottom << " m";
    }
}

TEST(NavMesh, BuildsInEitherWinding) {
    NavMesh mesh;
    // The last argument reverses the triangles' winding so that they face down. The build must
    // still treat the plane as ground.
    ASSERT_TRUE(mesh.build(flat_plane(50.0f, 10, false), NavBuildSettings{}));
    std::vector<Vec3> path;
    EXPECT_TRUE(mesh.find_path({-20, 0, -20}, {20, 0, 20}, path));
    EXPECT_EQ(path.size(), 2u);
}

TEST(NavMesh, NearestPointKeepsToTheMeshAndItsSearchBox) {
    NavMesh mesh;
    const NavObstacle box{{0, 1, 0}, {3, 1, 3}, Quat::identity()};
    ASSERT_TRUE(mesh.build(plane_with(box), NavBuildSettings{}));
    // The mesh stops this far short of the plane's edge and of the box's sides, so the expected
    // points are 25 - r and 3 + r. The point inside the box at x = 2.5 is 0.5 m from the east side
    // and farther from the others, so it comes out there.
    const float r = NavBuildSettings{}.agent_radius;

    // Just above the ground: straight down.
    auto above = mesh.nearest_point({10, 1.5f, -7}, {2, 4, 2});
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->x, 10, 0.05f);
    EXPECT_NEAR(above->y, 0, 0.2f);
    EXPECT_NEAR(above->z, -7, 0.05f);

    // Far past the edge: nothing in a small box, the eroded edge in a big one.
    EXPECT_FALSE(mesh.nearest_point({100, 0, 0}, {2, 2, 2}));
    auto edge = mesh.nearest_point({100, 0, 3}, {200, 10, 200});
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->x, 25 - r, 0.35f);
    EXPECT_NEAR(edge->z, 3, 0.35f);

    // Inside the box: out to its side, never within it.
    auto out = mesh.nearest_point({2.5f, 0, 0.5f}, {5, 2, 5});
    ASSERT_TRUE(out);
    EXPECT_FALSE(inside(box, *out + Vec3{0, 0.5f, 0}));
    EXPECT_NEAR(out->x, 3 + r, 0.35f);
}

TEST(NavMesh, PathToAnUnreachableIslandStopsAtTheClosestReachablePoint) {
    NavGeometry g = flat_plane(50.0f);
    // An island 20 m off the east edge.
    g.add_triangle({45, 0, -5}, {45, 0, 5}, {55, 0, 5});
    g.add_triangle({45, 0, -5}, {55, 0, 5}, {55, 0, -5});
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(g, NavBuildSettings{}));
    std::vector<Vec3> path;
    // False with a path means a partial route: the end is on the mesh but cannot be reached, so
    // the path leads to the nearest place that can.
    EXPECT_FALSE(mesh.find_path({0, 0, 10}, {50, 0, 0}, path));
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.back().x, 25 - NavBuildSettings{}.agent_radius, 0.35f);

    // Here no mesh lies near the end, so there is no route at all. The vector still holds the
    // partial path from the call above, and finding it empty shows that a failure clears it.
    EXPECT_FALSE(mesh.find_path({0, 0, 10}, {0, 0, 200}, path)) << "end far off the mesh";
    EXPECT_TRUE(path.empty());
}

TEST(NavMesh, BadTrianglesAreSkippedAndTheRestBuilds) {
    NavGeometry g = flat_plane(50.0f);
    // Two whole triangles, each with one index outside the vertex list: 999 in the first and -1 in
    // the second.
    g.indices.insert(g.indices.end(), {0, 1, 999, -1, 2, 3});
    g.vertices.push_back({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    const int nan_vertex = static_cast<int>(g.vertices.size()) - 1;
    // Five indices make one triangle that uses the NaN vertex, and 4 and 5 are left over. They go
    // in last because indices are read in threes, and a short group earlier would shift every
    // triangle after it.
    g.indices.insert(g.indices.end(), {0, 1, nan_vertex, 4, 5});
    LogCapture log;
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(g, NavBuildSettings{}));
    EXPECT_TRUE(log.contains("skipped 2 triangles with vertex indices out of range"));
    EXPECT_TRUE(log.contains("skipped 1 triangles with non-finite vertices"));
    EXPECT_TRUE(log.contains("2 trailing indices ignored"));
    EXPECT_TRUE(mesh.nearest_point({0, 0, 0}, {1, 1, 1}));
}

TEST(NavMesh, BadObstaclesAreSkippedAndFarOnesIgnored) {
    NavGeometry g = flat_plane(50.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    g.obstacles.push_back({{nan, 0, 0}, {1, 1, 1}, Quat::identity()});
    g.obstacles.push_back({{0, 0, 0}, {2, 0, 2}, Quat::identity()});  // flat: no volume
    // This box and the next are finite and have volume, so they do not count towards the two
    // skipped. They are merely too far off to touch the mesh.
    g.obstacles.push_back({{1e9f, 0, 0}, {1, 1, 1}, Quat::identity()});
    g.obstacles.push_back({{0, 0, -1e9f}, {1, 1e9f, 1}, Quat::identity()});
    LogCapture log;
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(g, NavBuildSettings{}));
    EXPECT_TRUE(log.contains("skipped 2 obstacles"));
    std::vector<Vec3> path;
    ASSERT_TRUE(mesh.find_path({-20, 0, 0}, {20, 0, 0}, path));
    EXPECT_EQ(path.size(), 2u) << "nothing stands in the way";
}

TEST(NavMesh, FailedBuildsSayWhyAndKeepTheMeshInUse) {
    NavGeometry empty;
    NavGeometry out_of_range;
    out_of_range.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Only vertices 0 to 2 exist, so the one triangle is dropped and nothing usable is left.
    out_of_range.indices = {0, 1, 3};
    NavGeometry walls;  // upright faces only: nothing to stand on
    walls.add_triangle({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    walls.add_triangle({0, 0, 0}, {10, 5, 0}, {0, 5, 0});
    NavBuildSettings bad_cell;
    bad_cell.cell_size = 0;
    NavBuildSettings bad_slope;
    bad_slope.max_slope_degrees = std::numeric_limits<float>::quiet_NaN();
    const NavGeometry plane = flat_plane(50.0f);

    // Holds the geometry by reference, so the geometries declared above must outlive the table.
    struct Case {
        const char* name;
        const NavGeometry& geometry;
        NavBuildSettings settings;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", empty, {}, "no usable triangles"},
        {"index out of range", out_of_range, {}, "no usable triangles"},
        {"walls only", walls, {}, "nothing in the geometry is walkable"},
        {"zero cell size", plane, bad_cell, "cell_size"},
        {"nan slope", plane, bad_slope, "max_slope_degrees"},
    };

    // Every bad input goes to both meshes: the one never built must stay unbuilt, and the one in
    // use must go on answering from its earlier build.
    NavMesh fresh;
    NavMesh in_use;
    ASSERT_TRUE(in_use.build(flat_plane(50.0f), NavBuildSettings{}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps an earlier reason from satisfying the check.
        LogCapture log;
        EXPECT_FALSE(fresh.build(c.geometry, c.settings));
        EXPECT_FALSE(fresh.built());
        EXPECT_TRUE(log.contains("nav: build failed")) << "no log line";
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_FALSE(in_use.build(c.geometry, c.settings));
        std::vector<Vec3> path;
        EXPECT_TRUE(in_use.find_path({-20, 0, 0}, {20, 0, 0}, path)) << "old mesh lost";
    }
}

TEST(NavMesh, QueriesBeforeABuildFailWithALogLine) {
    NavMesh mesh;
    LogCapture log;
    // Filled beforehand, so that finding it empty proves the failed query cleared it.
    std::vector<Vec3> path{{1, 2, 3}};
    EXPECT_FALSE(mesh.find_path({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(mesh.nearest_point({0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(log.lines().size(), 2u);
}

// A 400 x 400 m rolling terrain with scattered rocks, as a hunt scene has.
NavGeometry big_terrain() {
    NavGeometry g = test::rolling_terrain(400.0f, 2.0f);
    for (int i = 0; i < 40; ++i) {
        // Eight columns 50 m apart and five rows 80 m apart, each rock turned 17 degrees further
        // than the last. Rock 10 stands at x = -180 + 2 x 50 = -80, z = -170 + 80 = -90. The
        // centre is at ground height, so half of each rock is buried.
        const float x = -180.0f + (i % 8) * 50.0f, z = -170.0f + (i / 8) * 80.0f;
        g.obstacles.push_back({{x, test::terrain_height(x, z), z}, {2, 2, 2}, Quat::euler({0, i * 17.0f, 0})});
    }
    return g;
}

TEST(NavMesh, LargeTerrainBuildsInTilesAndPathsFollowTheGround) {
    NavMesh mesh;
    const NavGeometry g = big_terrain();
    ASSERT_TRUE(mesh.build(g, NavBuildSettings{}));
    EXPECT_GT(mesh.tile_count(), 50);

    const Vec3 from{-190, test::terrain_height(-190, -190), -190}, to{190, test::terrain_height(190, 190), 190};
    std::vector<Vec3> path;
    ASSERT_TRUE(mesh.find_path(from, to, path));
    EXPECT_LT(distance(path.back(), to), 0.5f);
    // The straight line is about 537 m, so 5% leaves some 27 m for going round rocks.
    EXPECT_LT(path_length(path), distance(from, to) * 1.05f);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vec3 p = path[i];
        EXPECT_NEAR(p.y, test::terrain_height(p.x, p.z), 0.5f) << "corner off the ground at " << p.x << ", " << p.z;
        for (const NavObstacle& rock : g.obstacles) {
            EXPECT_FALSE(inside(rock, p));
            if (i > 0) {
                EXPECT_FALSE(crosses_footprint(rock, path[i - 1], p)) << "leg " << i << " cuts a rock";
            }
        }
    }
    // Tile seams join up: a path running along the seam between two rows of tiles
    // (tiles are whole cells wide, from the terrain's edge) takes no detour.
    const NavBuildSettings s;
    // A tile is cut down to whole cells, so its real width can be less than tile_size. For
    // instance, a 10 m tile of 0.3 m cells would hold 33 cells and be 9.9 m wide, putting the
    // fifth seam at -200 + 49.5 = -150.5. Using tile_size alone would miss the seam.
    const float seam = -200.0f + 5.0f * std::floor(s.tile_size / s.cell_size) * s.cell_size;
    const Vec3 a{-150, test::terrain_height(-150, seam), seam}, b{150, test::terrain_height(150, seam), seam};
    ASSERT_TRUE(mesh.find_path(a, b, path));
    EXPECT_LT(path_length(path), distance(a, b) * 1.02f);
}

// A hunt's terrain moved far out: a float there steps by hundreds of metres, coarser
// than any voxel, and Recast's rasteriser overruns its buffers on such triangles.
TEST(NavMesh, GeometryBeyondTheWorldsExtentIsRefusedNotRasterised) {
    // One value on each side of the origin; the second is tied to world_extent, so it stays out of
    // bounds if that constant changes.
    for (float far : {2147483648.0f, -2.0f * world_extent}) {
        SCOPED_TRACE(far);
        NavGeometry g = test::rolling_terrain(320.0f, 4.0f);
        // Shifted after it is generated, so the heights stay those of ordinary terrain and only
        // the z position is extreme.
        for (Vec3& v : g.vertices) v.z += far;
        NavMesh mesh;
        LogCapture log;
        EXPECT_FALSE(mesh.build(g, NavBuildSettings{}));
        EXPECT_TRUE(log.contains("nav: build failed: the geometry reaches beyond the world's extent")) << log.lines().at(0);
    }
}

}  // namespace
}  // namespace fh
