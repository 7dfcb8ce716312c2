// Static terrain: a height field lies where its grid says, and terrain stops what falls.

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "tests/physics/physics_fixture.h"

namespace fh::test {
namespace {

using TerrainTest = PhysicsTest;

// Heights rise 0.5 a column (along x) and 0.25 a row (along z), so every triangle
// lies in one plane and a ray's hit height is exact anywhere on the grid.
HeightField slope() {
    HeightField f;
    f.columns = 6;
    f.rows = 5;
    f.cell_size = 2;
    f.origin = {-4, 1, -3};
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c) f.heights.push_back(0.5f * c + 0.25f * r);
    return f;
}

TEST_F(TerrainTest, HeightFieldLiesWhereItsGridSays) {
    BodyDesc d;
    d.shape = Shape::height_field(slope(), {0, 2, 0});
    d.position = {10, 0, 20};
    world.add_body(d);
    // Sample (0, 0) sits at body + centre + origin = (6, 3, 17); 10 m along x, 8 m along z.
    auto height_at = [](float x, float z) { return 3 + 0.25f * (x - 6) + 0.125f * (z - 17); };
    const Vec3 probes[] = {{6.5f, 0, 17.5f}, {15.5f, 0, 17.2f}, {6.2f, 0, 24.8f}, {11.3f, 0, 21.7f}};
    for (Vec3 p : probes) {
        SCOPED_TRACE(p.x);
        std::optional<RayHit> hit = world.raycast({p.x, 50, p.z}, {0, -1, 0}, 100);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, height_at(p.x, p.z), 1e-3f);
        expect_near(hit->normal, Vec3{-0.25f, 1, -0.125f}.normalized(), 1e-3f);
    }
    EXPECT_FALSE(world.raycast({5.5f, 50, 20}, {0, -1, 0}, 100));  // just off the grid
    EXPECT_FALSE(world.raycast({10, 50, 25.5f}, {0, -1, 0}, 100));
}

// Ground shaped like a roof (a ridge along z at x = 0) or a trough (a valley there),
// sloping 1 in 2 to either side.
HeightField roof(bool valley) {
    HeightField f;
    f.columns = 9;
    f.rows = 5;
    f.cell_size = 1;
    f.origin = {-4, 0, -2};
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c) {
            float rise = 0.5f * static_cast<float>(std::abs(c - 4));
            f.heights.push_back(valley ? rise : 2 - rise);
        }
    return f;
}

struct Landing {
    const char* name;
    bool valley;
    float drop_x;
    float end_x;  // sign and least distance for the ridge; the rest point in the valley
};

// A ridge's crest is a real edge and a ball beside it rolls down its own side; the
// valley's floor line is not, and a ball comes to rest in it touching both slopes.
TEST_F(TerrainTest, AHeightFieldWiderThanTheWorldStaysOut) {
    HeightField f;
    f.columns = 3;
    f.rows = 3;
    f.cell_size = 1e9f;  // its grid walk would count cells past an int
    f.heights.assign(9, 0.0f);
    EXPECT_NE(Shape::height_field(f).problem().find("wider than the world"), std::string::npos);
    f.cell_size = 4;
    EXPECT_EQ(Shape::height_field(f).problem(), "");
}

TEST(TerrainEdgeTest, RidgesShedBallsAndValleysHoldThem) {
    const float in_valley_y = 0.4f / std::cos(std::atan(0.5f));
    const Landing cases[] = {
        {"right of the crest", false, 0.05f, 2},
        {"left of the crest", false, -0.05f, -2},
        {"valley, right", true, 0.3f, 0},
        {"valley, left", true, -0.7f, 0},
    };
    for (const Landing& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        BodyDesc ground;
        ground.shape = Shape::height_field(roof(c.valley));
        world.add_body(ground);
        BodyDesc d;
        d.shape = Shape::sphere(0.4f);
        d.mass = 1;
        d.position = {c.drop_x, 4, 0.3f};
        BodyId ball = world.add_body(d);
        for (int i = 0; i < 200 || (c.valley && !world.sleeping(ball) && i < 1000); ++i) world.step(0.02f);
        Vec3 at = world.transform(ball).position;
        if (c.valley) {
            EXPECT_TRUE(world.sleeping(ball));
            expect_near(at, {c.end_x, in_valley_y, 0.3f}, 0.01f);
        } else {
            EXPECT_GT(at.x * c.end_x, c.end_x * c.end_x);  // past end_x on its own side
            EXPECT_NEAR(at.z, 0.3f, 0.01f);
        }
    }
}

struct Ground {
    const char* name;
    Shape shape;
    Vec3 position;
    float surface;  // y of the ground under the drop point
};

Ground flat_field() {
    HeightField f{4, 4, 3, std::vector<float>(16, 2.5f), {-4.5f, 0.5f, -4.5f}};
    return {"flat height field", Shape::height_field(f), {}, 3};
}

Ground bumpy_field() {
    // A 3 m plateau in the middle of low ground.
    HeightField f{5, 5, 1.5f, std::vector<float>(25, -1), {-3, 0, -3}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) f.heights[r * 5 + c] = 3;
    return {"plateau", Shape::height_field(f), {}, 3};
}

Ground mesh_floor() {
    TriangleMesh m{{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3}};
    return {"mesh", Shape::triangle_mesh(m, {0, 1.5f, 0}), {0, 0.25f, 0}, 1.75f};
}

void PrintTo(const Ground& g, std::ostream* os) { *os << g.name; }

struct Faller {
    const char* name;
    Shape shape;
    Quat rotation;
    float rest_height;  // of its origin above the ground when lying still
};

void PrintTo(const Faller& f, std::ostream* os) { *os << f.name; }

const Faller fallers[] = {
    {"ball", Shape::sphere(0.4f), {}, 0.4f},
    {"turned_box", Shape::box({0.3f, 0.2f, 0.5f}), Quat::euler({0, 37, 0}), 0.2f},
    {"lying_capsule", Shape::capsule(0.3f, 1.5f), Quat::euler({90, 30, 0}), 0.3f},
};

// Every kind of body lands where it was dropped and stays: no sideways kick from the
// edges between terrain triangles.
class GroundTest : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<Ground, Faller>> {};

TEST_P(GroundTest, StopsAFallingBodyAtItsSurface) {
    const auto& [g, f] = GetParam();
    BodyDesc d;
    d.shape = g.shape;
    d.position = g.position;
    BodyId ground = world.add_body(d);
    ASSERT_TRUE(ground.valid());
    BodyDesc b;
    b.shape = f.shape;
    b.rotation = f.rotation;
    b.mass = 2;
    b.position = {0.2f, 8, -0.1f};
    b.user_value = 2;
    BodyId body = world.add_body(b);
    run_until_asleep(body);
    expect_near(world.transform(body).position, {0.2f, g.surface + f.rest_height, -0.1f}, 0.03f);
    ASSERT_GE(count(ContactKind::collision_enter), 1);
    EXPECT_EQ(count(ContactKind::collision_enter), 1);
    EXPECT_EQ(count(ContactKind::collision_exit), 0);
    // Bullet lists terrain second in its contacts; ours still lists the ground first.
    const ContactEvent& e = seen.front();
    EXPECT_EQ(e.body_a, ground);
    expect_near(e.normal, {0, -1, 0}, 1e-3f);  // from the body towards the ground
    EXPECT_GT(e.relative_velocity.y, 5);       // ground minus body, which came down fast
}

INSTANTIATE_TEST_SUITE_P(Terrain, GroundTest,
                         ::testing::Combine(::testing::Values(flat_field(), bumpy_field(), mesh_floor()),
                                            ::testing::ValuesIn(fallers)),
                         [](const auto& info) {
                             std::string n = std::get<0>(info.param).name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace fh::test
