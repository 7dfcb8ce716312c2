// Ray casts: closest hit, what rays pass through, the hit record, and each shape's size.

#include <optional>

#include "engine/core/Log.h"
#include "tests/physics/physics_fixture.h"

namespace fh::test {
namespace {

// Two 2 m boxes on the +z axis: the near face of the first at z = 4, of the second at z = 9.
class RayTest : public PhysicsTest {
protected:
    BodyId near_box, far_box;
    // Runs before each test of this fixture, so a test may move, filter or remove the boxes
    // without harm to the others. Neither has a mass, so they stay where they are put.
    void SetUp() override {
        near_box = add_box({0, 0, 5}, {1, 1, 1}, 100);
        far_box = add_box({0, 0, 10}, {1, 1, 1}, 200);
    }
};

TEST_F(RayTest, HitsTheClosestOfTwoBoxes) {
    std::optional<RayHit> hit = world.raycast({0, 0.5f, 0}, {0, 0, 2}, 20);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, near_box);
    EXPECT_EQ(hit->user_value, 100u);
    expect_near(hit->point, {0, 0.5f, 4}, 1e-3f);
    expect_near(hit->normal, {0, 0, -1}, 1e-3f);
    // The distance is in metres and not in multiples of the direction: with a direction of length
    // 2 the face at z = 4 is still 4 away, not 2.
    EXPECT_NEAR(hit->distance, 4, 1e-3f);

    // From behind, the far box is the closer one and its face looks the other way.
    hit = world.raycast({0, 0, 15}, {0, 0, -1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, far_box);
    expect_near(hit->normal, {0, 0, 1}, 1e-3f);
    EXPECT_NEAR(hit->distance, 4, 1e-3f);
}

TEST_F(RayTest, StopsAtItsLength) {
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.1f));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}, 100));
}

// Each body gives one hit, at the face where the ray goes in. The trigger's near face is at 7 -
// 0.2 = 6.8, so when triggers count it must be sorted in between the boxes and not added at the
// end.
TEST_F(RayTest, AllHitsComeNearestFirst) {
    add_box({0, 0, 7}, {0.2f, 0.2f, 0.2f}, 300, true);  // trigger between them
    std::vector<RayHit> hits;
    ASSERT_EQ(world.raycast_all({0, 0, 0}, {0, 0, 1}, 20, hits), 2u);
    EXPECT_EQ(hits[0].body, near_box);
    EXPECT_NEAR(hits[0].distance, 4, 1e-3f);
    EXPECT_EQ(hits[1].body, far_box);
    EXPECT_NEAR(hits[1].distance, 9, 1e-3f);

    ASSERT_EQ(world.raycast_all({0, 0, 0}, {0, 0, 1}, 20, hits, all_layers, true), 3u);
    EXPECT_EQ(hits[1].user_value, 300u);
    EXPECT_NEAR(hits[1].distance, 6.8f, 1e-3f);

    // A mask of 0 lets no layer through. The vector still holds three hits from the call before,
    // so this also shows that old hits are cleared when nothing is found.
    EXPECT_EQ(world.raycast_all({0, 0, 0}, {0, 0, 1}, 8, hits, 0), 0u);
    EXPECT_TRUE(hits.empty());
}

// State given to the near box and the options of the ray. The far box stays plain, so it is what
// the ray meets when the near one is passed over, unless the mask shuts it out too.
struct Filtering {
    const char* name;
    bool near_trigger;
    bool near_disabled;
    int near_layer;
    std::uint32_t mask;
    bool include_triggers;
    int want;  // 0 none, 1 near, 2 far
};

TEST_F(RayTest, PassesThroughTriggersDisabledBodiesAndMaskedLayers) {
    const Filtering cases[] = {
        {"plain", false, false, 0, all_layers, false, 1},
        {"trigger", true, false, 0, all_layers, false, 2},
        {"trigger asked for", true, false, 0, all_layers, true, 1},
        {"disabled", false, true, 0, all_layers, false, 2},
        {"disabled trigger asked for", true, true, 0, all_layers, true, 2},
        {"layer masked out", false, false, 3, ~(1u << 3), false, 2},
        {"only its layer", false, false, 3, 1u << 3, false, 1},
        {"only layer 31", false, false, 31, 1u << 31, false, 1},
        {"empty mask", false, false, 0, 0, true, 0},
    };
    for (const Filtering& c : cases) {
        SCOPED_TRACE(c.name);
        // All three settings are written for every case, because the near box keeps its state from
        // the case before. A disabled body is passed over even when triggers are asked for.
        world.set_trigger(near_box, c.near_trigger);
        world.set_enabled(near_box, !c.near_disabled);
        world.set_layer(near_box, c.near_layer);
        std::optional<RayHit> hit = world.raycast({0, 0, 0}, {0, 0, 1}, 20, c.mask, c.include_triggers);
        if (c.want == 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, c.want == 1 ? near_box : far_box);
    }
}

// A refused ray returns nothing, just like a miss, so the log line is what tells them apart. A
// zero direction, a zero length and a negative length each give one.
TEST_F(RayTest, BadRaysAreRefused) {
    LogCapture log;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 20));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 0));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -5));
    EXPECT_EQ(log.lines().size(), 3u);
}

// No step is run here: both the move and the removal must be seen by the very next ray. With its
// centre at z = 2 the near face is at z = 1.
TEST_F(RayTest, FollowsABodyThatWasMoved) {
    world.set_transform(near_box, {0, 0, 2}, {});
    std::optional<RayHit> hit = world.raycast({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1, 1e-3f);
    world.remove_body(near_box);
    hit = world.raycast({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, far_box);
}

// Tops are worked out from the shape's size, its offset and the body's rotation, so a wrong
// reading of half extents, height or angles shows as a wrong height.
struct ShapeTop {
    const char* name;
    Shape shape;
    Quat rotation;
    float top;  // height of the first surface a ray straight down meets, body at the origin
};

// A hunt's ground: 81 x 81 samples 4 m apart, rolling a little.
BodyId add_hunt_terrain(PhysicsWorld& world) {
    HeightField f;
    f.columns = f.rows = 81;
    f.cell_size = 4;
    f.heights.resize(81 * 81);
    // The heights are stored row by row, with columns along x and rows along z. They stay between
    // -2 and 2. The 80 cells of 4 m make 320 m, and the position below puts the middle of that at
    // the world's origin.
    for (int r = 0; r < 81; ++r)
        for (int c = 0; c < 81; ++c) f.heights[r * 81 + c] = 2 * std::sin(c * 0.3f) * std::cos(r * 0.2f);
    BodyDesc d;
    d.shape = Shape::height_field(std::move(f));
    d.position = {-160, 0, -160};
    return world.add_body(d);
}

// A length of 20000 already reaches past everything here, even from z = -5000, so a longer ray
// can't find more. 3e38 is close to the largest float, about 3.4e38, and multiplying it by the
// length of a direction such as {1, -0.1, 1} would overflow. The answers must not suffer from
// that.
TEST_F(RayTest, ARayLongerThanTheWorldFindsWhatAShortOneFinds) {
    const BodyId ground = add_hunt_terrain(world);
    struct Case {
        Vec3 from, dir;
    } cases[] = {{{0, 0.1f, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, -0.01f, 0.3f}}, {{-150, 30, -150}, {1, -0.1f, 1}},
                 {{3, 0.1f, -5000}, {0, 0, 1}}, {{0, 50, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << " " << c.from.y << " " << c.from.z);
        const std::optional<RayHit> near = world.raycast(c.from, c.dir, 20000);
        for (float length : {2147483647.0f, 3e38f}) {
            const std::optional<RayHit> far = world.raycast(c.from, c.dir, length);
            ASSERT_EQ(far.has_value(), near.has_value());
            // Both rays found nothing, as agreed by the check above, so there is no hit to
            // compare.
            if (!near) continue;
            EXPECT_EQ(far->body, near->body);
            EXPECT_NEAR(far->distance, near->distance, 1e-2f);
            std::vector<RayHit> all;
            // Only the two counts are compared, so it doesn't matter which call fills the vector
            // last.
            EXPECT_EQ(world.raycast_all(c.from, c.dir, length, all), world.raycast_all(c.from, c.dir, 20000, all));
        }
    }
    // The loop would also pass if the short and the long ray both missed, so this pins down that a
    // very long ray does meet the ground.
    const std::optional<RayHit> hit = world.raycast({0, 0.1f, 0}, {1, 0, 0}, 2147483647.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, ground);
}

// The closest hit looks at small shapes first and at the terrain only in front of them;
// it must still find what a look at everything on the ray finds first.
TEST_F(RayTest, TheClosestHitOverTerrainIsTheFirstOfAllHits) {
    const BodyId ground = add_hunt_terrain(world);
    // A trigger between the two boxes, with its near face at z = 6.8. The rays meant for it start
    // at z = 6.2, just behind the near box, so that the box doesn't stop them first.
    const BodyId gate = add_box({0, 1, 7}, {1, 1, 0.2f}, 300, true);
    add_box({20, -10, 20}, {1, 1, 1}, 400);  // under the ground: as if behind a hill
    // Used as an index into the array of expected bodies in the loop below, so both must keep the
    // same order.
    enum class Meets { near_box, far_box, gate, ground, nothing };
    struct Case {
        const char* name;
        Vec3 from, dir;
        bool triggers;
        Meets meets;
    } cases[] = {
        {"level at the near box", {0, 0.5f, -20}, {0, 0, 1}, false, Meets::near_box},
        {"down onto its top", {0, 10, 5}, {0, -1, 0}, false, Meets::near_box},
        {"down in front of it", {0, 10, 2}, {0, -1, 0}, false, Meets::ground},
        {"slanting into the ground before it", {0, 3, -10}, {0, -0.3f, 1}, false, Meets::ground},
        {"through the gate unless triggers count", {0, 0.8f, 6.2f}, {0, 0, 1}, false, Meets::far_box},
        {"the gate when triggers count", {0, 0.8f, 6.2f}, {0, 0, 1}, true, Meets::gate},
        {"at a box behind the ground", {20, 10, 20}, {0, -1, 0}, false, Meets::ground},
        {"past every box to a far hill", {0, 1, 0}, {1, -0.01f, 0.3f}, false, Meets::ground},
        {"up into the sky", {0, 1, 0}, {0, 1, 0}, false, Meets::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RayHit> hit = world.raycast(c.from, c.dir, 400, all_layers, c.triggers);
        std::vector<RayHit> all;
        world.raycast_all(c.from, c.dir, 400, all, all_layers, c.triggers);
        // The full list serves as the reference: the single cast must agree with its first entry
        // on whether there is a hit, and then on body, point, normal and distance.
        ASSERT_EQ(hit.has_value(), !all.empty());
        // Built from the handles in the order of Meets. The empty last entry stands for nothing
        // and is never looked up, as that case leaves the loop first.
        const BodyId expected[] = {near_box, far_box, gate, ground, {}};
        if (c.meets == Meets::nothing) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, expected[static_cast<int>(c.meets)]);
        EXPECT_EQ(hit->body, all.front().body);
        expect_near(hit->point, all.front().point, 1e-3f);
        expect_near(hit->normal, all.front().normal, 1e-3f);
        EXPECT_NEAR(hit->distance, all.front().distance, 1e-3f);
        // Most of the slanting directions are not of unit length, so this checks that the distance
        // is measured in metres from the start of the ray.
        EXPECT_NEAR(hit->distance, (hit->point - c.from).length(), 1e-3f);
    }
}

// Ground in many pieces, each noted by the first pass and met in the second.
TEST(RayOverTiles, ARayOverMoreGroundPiecesThanAreNotedStillMeetsTheNearest) {
    // A world of its own without the fixture's two boxes. The 12 tiles are 2 m wide and lie side
    // by side from x = 0 to 24.
    PhysicsWorld world;
    std::vector<BodyId> tiles;
    for (int i = 0; i < 12; ++i) {
        HeightField f;
        f.columns = f.rows = 3;
        f.cell_size = 1;
        f.heights.assign(9, 0.0f);
        // Rises along x from 0 to 1 over its 2 m, a slope of one half. The ray at y = 0.01 passes
        // over the eleven flat tiles and meets this one at about x = 22.02, so losing track of the
        // last tile would turn the hit into a miss.
        if (i == 11) f.heights = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};  // the last one rises
        BodyDesc d;
        d.shape = Shape::height_field(std::move(f));
        d.position = {static_cast<float>(i) * 2, 0, 0};
        tiles.push_back(world.add_body(d));
    }
    BodyDesc box;
    box.shape = Shape::box({0.5f, 0.5f, 0.5f});
    box.position = {20, 3, 1};
    const BodyId on_top = world.add_body(box);
    // Just over the flat ones, crossing all of them, into the rise; then down onto the box.
    const std::optional<RayHit> along = world.raycast({-1, 0.01f, 1}, {1, 0, 0}, 100);
    std::vector<RayHit> all;
    world.raycast_all({-1, 0.01f, 1}, {1, 0, 0}, 100, all);
    ASSERT_TRUE(along);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(along->body, all.front().body);
    EXPECT_EQ(along->body, tiles.back());
    EXPECT_NEAR(along->distance, all.front().distance, 1e-3f);
    const std::optional<RayHit> down = world.raycast({20, 10, 1}, {0, -1, 0}, 100);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->body, on_top);
    // The box's top is at 3 + 0.5 = 3.5 and the ray starts at 10, which leaves 6.5. The ground
    // below it must not win.
    EXPECT_NEAR(down->distance, 6.5f, 1e-3f);
}

// Some of the sums: the box on its side stands on its long half extent, so its top is at 2. The
// sphere moved down by 2 ends at -2 + 0.7 = -1.3. A capsule's height includes its round ends, so
// 1.8 gives 0.9 standing and just the radius, 0.3, lying down. The fat capsule's height is exactly
// twice its radius, the least that is accepted.
TEST(ShapeSizeTest, RayFromAboveMeetsEachShapeAtItsTop) {
    const ShapeTop cases[] = {
        {"box", Shape::box({1, 0.25f, 1}), {}, 0.25f},
        {"box turned on its side", Shape::box({2, 0.25f, 1}), Quat::euler({0, 0, 90}), 2},
        {"box off centre", Shape::box({1, 0.25f, 1}, {0, 1, 0}), {}, 1.25f},
        {"sphere", Shape::sphere(0.7f), {}, 0.7f},
        {"sphere off centre", Shape::sphere(0.7f, {0, -2, 0}), {}, -1.3f},
        {"capsule", Shape::capsule(0.3f, 1.8f), {}, 0.9f},
        {"capsule lying down", Shape::capsule(0.3f, 1.8f), Quat::euler({90, 0, 0}), 0.3f},
        {"fat capsule", Shape::capsule(0.5f, 1), {}, 0.5f},
    };
    for (const ShapeTop& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each shape, since they are all placed at the origin and a taller one
        // from an earlier case would be met first.
        PhysicsWorld world;
        BodyDesc d;
        d.shape = c.shape;
        d.rotation = c.rotation;
        BodyId id = world.add_body(d);
        ASSERT_TRUE(id.valid());
        std::optional<RayHit> hit = world.raycast({0, 10, 0}, {0, -1, 0}, 20);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
        expect_near(hit->normal, {0, 1, 0}, 1e-3f);
    }
}

}  // namespace
}  // namespace fh::test
