// Far ground tiles drawn with fewer triangles: whatever their steps, neighbouring tiles
// must still cover the ground once, wound one way, and meet along the same edges.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/media/GroundTiles.h"

namespace fh {
namespace {

constexpr int row_length = 40;

struct Cover {
    double area = 0;
    bool wound_one_way = true;
    std::set<std::pair<unsigned, unsigned>> outline;  // edges only one triangle uses
    std::size_t triangles = 0;
};

// Areas in grid cells, from (column, row) of each vertex.
Cover cover_of(const std::vector<unsigned>& indices) {
    Cover out;
    std::map<std::pair<unsigned, unsigned>, int> uses;
    auto xy = [](unsigned v) { return std::pair{static_cast<double>(v % row_length), static_cast<double>(v / row_length)}; };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const unsigned v[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const auto [ax, ay] = xy(v[0]);
        const auto [bx, by] = xy(v[1]);
        const auto [cx, cy] = xy(v[2]);
        const double cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        // The grid's own first triangle, (0,0) → (0,1) → (1,0) as (column, row), gives −1.
        out.wound_one_way = out.wound_one_way && cross < 0;
        out.area += -cross / 2;
        for (int e = 0; e < 3; ++e) ++uses[std::minmax(v[e], v[(e + 1) % 3])];
        ++out.triangles;
    }
    for (const auto& [edge, n] : uses)
        if (n == 1) out.outline.insert(edge);
    return out;
}

// The tile's border as the fine grid has it: every vertex along it.
std::set<std::pair<unsigned, unsigned>> fine_outline(int r0, int r1, int c0, int c1) {
    std::vector<unsigned> fine;
    push_ground_tile(fine, row_length, r0, r1, c0, c1, 1);
    return cover_of(fine).outline;
}

TEST(GroundTiles, EveryStepCoversTheTileOnceWithTheFineBorder) {
    struct Case {
        int r0, r1, c0, c1, step;
    };
    const Case cases[] = {
        {0, 16, 0, 16, 1}, {0, 16, 0, 16, 2}, {0, 16, 0, 16, 4}, {16, 32, 3, 19, 4},
        {0, 2, 0, 16, 4},   // a thin last tile takes step 2
        {0, 4, 0, 4, 4},    // one cell, all four sides on the border
        {0, 6, 0, 9, 2},    // odd columns: step 1
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "rows " << k.r0 << ".." << k.r1 << " columns " << k.c0 << ".." << k.c1
                                        << " step " << k.step);
        std::vector<unsigned> indices;
        push_ground_tile(indices, row_length, k.r0, k.r1, k.c0, k.c1, k.step);
        const Cover cover = cover_of(indices);
        EXPECT_TRUE(cover.wound_one_way);
        EXPECT_DOUBLE_EQ(cover.area, static_cast<double>((k.r1 - k.r0) * (k.c1 - k.c0)));
        EXPECT_EQ(cover.outline, fine_outline(k.r0, k.r1, k.c0, k.c1));
    }
}

TEST(GroundTiles, CoarserStepsSpendFewerTriangles) {
    std::size_t last = 0;
    for (int step : {4, 2, 1}) {
        std::vector<unsigned> indices;
        push_ground_tile(indices, row_length, 0, 16, 0, 16, step);
        EXPECT_GT(indices.size(), last) << "step " << step;
        last = indices.size();
    }
    EXPECT_EQ(last, 16u * 16u * 6u);
}

TEST(GroundTiles, AnEmptyOrUnknownTileAddsNothing) {
    std::vector<unsigned> indices;
    push_ground_tile(indices, row_length, 4, 4, 0, 8, 2);
    push_ground_tile(indices, row_length, 0, 8, 8, 0, 2);
    push_ground_tile(indices, 0, 0, 8, 0, 8, 2);
    EXPECT_TRUE(indices.empty());
}

}  // namespace
}  // namespace fh
