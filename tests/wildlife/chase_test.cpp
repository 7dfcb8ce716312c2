// On a real navigation mesh: a dinosaur that sees the player runs the distance, stops in
// bite range and bites on its beat.

#include "tests/wildlife/WildlifeFixture.h"

namespace fh::test {
namespace {

TEST_F(WildlifeTest, DinosaurRunsAtThePlayerOverTheMeshAndBitesInRange) {
    load(hunt_scene(R"({"name": "Ground", "position": [-40, 0, -40],
                        "components": [{"type": "TerrainCollider", "columns": 81, "rows": 81, "cell_size": 1}]},
                       {"name": "Settings", "components": [{"type": "NavSettings", "agent_radius": 0.6}]},)" +
                        place("Raptor", "Dino", {-25, 0, 0}, R"("#NavAgent.base_offset": 1.05)"),
                    point("A", {-30, 0, -30}), {}, {20, 1.7f, 0}));
    ASSERT_TRUE(nav.has_mesh());
    EXPECT_FLOAT_EQ(agent().speed, 5);  // 45 away: it hunts

    float bitten_at = -1;
    for (float t = 0; t < 20 && bitten_at < 0; t += dt) {
        frames(1);
        if (player().hitPoints < 200) bitten_at = t;
    }
    ASSERT_GT(bitten_at, 0) << "never bitten; the dinosaur stands at " << format_value(at("/Dino").transform().position());
    const Vec3 p = at("/Dino").transform().position();
    EXPECT_LE(std::hypot(p.x - 20, p.z), 10.5f) << "it bites from within DinoDistance";
    EXPECT_GT(bitten_at, 35 / 5.0f - 1) << "it ran the 35 m to bite range at about 5 m/s";
    EXPECT_FLOAT_EQ(player().hitPoints, 190);
    run(1.1);
    EXPECT_FLOAT_EQ(player().hitPoints, 180) << "the next bite a second later";
}

}  // namespace
}  // namespace fh::test
