// The hunt with the real player and dinosaurs it reaches by name: the health bar reads
// the player's hit points, the player's death fade starts the death sequence, a
// dinosaur's death check feeds the counters and the infrared switch turns its looks.

#include "engine/media/Material.h"
#include "engine/media/SkinnedMeshRenderer.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerTypes.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/ShotDispatch.h"
#include "game/wildlife/WildlifeTypes.h"
#include "shooter/ShooterHooks.h"
#include "hunt/HuntFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct RealClassesTest : HuntFixture {
    RealClassesTest() {
        register_player_types();
        register_wildlife_types();
        ShotDispatch::install(hooks);
        world.add_system(&hooks);
        lib.add_template_text("LevelFade", R"({"name": "LevelFade", "components": [{"type": "ScreenFade"}]})");
    }
    static SceneSpec real_scene() {
        SceneSpec scene;
        scene.player = R"({"type": "FPSPlayer", "levelLoadFadeObj": "LevelFade"})";
        scene.dino = R"({"type": "AttackingAI", "health": 100, "InfraredImage": "/Dino#",
            "OriginalMaterial": "/Looks/Normal", "ChangeMaterial": "/Looks/Hot"}, {"type": "SkinnedMeshRenderer"})";
        scene.extra_objects = R"({"name": "Looks", "children": [{"name": "Normal", "components": [{"type": "Material"}]},
            {"name": "Hot", "components": [{"type": "Material"}]}]},)";
        return scene;
    }
    ~RealClassesTest() override { world.remove_system(&hooks); }
    ShooterHooks hooks;  // the game's shot dispatch
    Material* look_of(int dino) {
        return at("/Dino" + std::to_string(dino)).get_component<SkinnedMeshRenderer>()->material();
    }
};

TEST_F(RealClassesTest, ThePlayersHitPointsFillTheBarAndItsDeathFadeEndsTheHunt) {
    StageSpec plan;
    start_hunt(plan, 1, real_scene());
    begin();
    at("/Player").call("ApplyDamage", 50.0f);
    world.step(dt);
    EXPECT_FLOAT_EQ(at("/UI/Health").get_component<Slider>()->value(), 150);

    at("/Player").call("ApplyDamage", 500.0f);
    run(1.9);
    EXPECT_EQ(world.find_path("/Ragdoll"), nullptr);
    run(0.2);
    EXPECT_NE(world.find_path("/Ragdoll"), nullptr);  // the fade reached black
    run(1.2);
    EXPECT_TRUE(shown("/UI/GameOverPanel"));
    EXPECT_EQ(cash(), plan.failed);
}

TEST_F(RealClassesTest, ADinosaursDeathCountsItsLastShotAndWins) {
    StageSpec plan;
    plan.kills = 2;
    plan.head = 1;
    start_hunt(plan, 1, real_scene());
    begin();
    at("/Dino1").call("BodyDeath", 40.0f);
    at("/Dino1").call("HedDeath", 100.0f);  // wounded in the body, killed by the head shot
    at("/Dino2").call("BodyDeath", 100.0f);
    world.step(dt);  // the death checks
    EXPECT_EQ(gm().HeadShot, 1);
    EXPECT_EQ(gm().BodyShot, 0);  // the stage asks for no body shots
    EXPECT_EQ(gm().ShowTotalAnimalKill, 2);
    run(4);
    EXPECT_TRUE(shown("/UI/CompletePanel"));
    EXPECT_EQ(cash(), plan.win);
}

TEST_F(RealClassesTest, TheInfraredSwitchTurnsTheDinosaursLooks) {
    start_hunt(StageSpec{}, 1, real_scene());
    begin();
    Material* normal = at("/Looks/Normal").get_component<Material>();
    Material* hot = at("/Looks/Hot").get_component<Material>();
    ASSERT_EQ(look_of(1), normal);
    at("/Dino3").set_active(false);
    gm().InfardButtonFnc();
    EXPECT_EQ(look_of(1), hot);
    EXPECT_EQ(look_of(2), hot);
    EXPECT_EQ(look_of(3), normal);  // put away: left as it is
    gm().InfardButtonFnc();
    EXPECT_EQ(look_of(1), normal);
    EXPECT_EQ(look_of(2), normal);
}

}  // namespace
