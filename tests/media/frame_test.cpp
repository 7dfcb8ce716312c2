/*
 * Turns scenes written as text into frame descriptions and checks what a renderer would be given:
 * camera, lights, fog, drawn objects, ground and screen pictures. The load helper prepares the
 * text, loads the scene, steps the world once and describes it. The description is a snapshot, so
 * a test that changes the world must call describe_frame again before reading it. The last two
 * tests leave the frame aside and read limb rotations from the transforms while the world steps.
 */
#include <cmath>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/content/ContentLibrary.h"
#include "engine/media/Animator.h"
#include "engine/media/ColourCorrection.h"
#include "engine/media/FrameBuilder.h"
#include "engine/media/MediaTypes.h"
#include "engine/media/PoseSwing.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"

using namespace fh;
using namespace fh::test;

namespace {

class FrameTest : public MediaTest {
protected:
    void SetUp() override {
        register_media_types();
        register_physics_types();
        register_ui_types();
        lib.attach(world);
    }

    // Takes a whole scene document and also fills the frame. Errors in the text are checked before
    // the scene is added, so a misspelt scene fails with its own message and not with a failed
    // load.
    void load(const std::string& text) {
        std::vector<std::string> errors;
        lib.prepare_scene_text(text, "test.json", errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        lib.add_scene_text("Test", text);
        ASSERT_TRUE(world.load_scene_now("Test"));
        world.step(frame_s);
        describe_frame(world, 1280, 720, frame);
    }

    // Null means the object was left out of the frame, which several tests check for. A result is
    // good only until the frame is described again.
    const FrameItem* item(const char* path) const {
        for (const FrameItem& i : frame.items)
            if (i.object && i.object->path() == path) return &i;
        return nullptr;
    }

    // Declared before the library, so it is constructed first and destroyed after it.
    LogCapture log;  // the terrain has no physics world here
    ContentLibrary lib{"/nonexistent-content"};
    FrameDescription frame;
};

// Compares alpha as well. The first argument picks between this and the vector version, because a
// braced list as the second has no type of its own.
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}
// Measures the straight distance between the points, unlike a check on each axis.
bool near(Vec3 a, Vec3 b) { return distance(a, b) < 1e-3f; }

// Several tests share this scene, and their expected values are worked out from its numbers, so a
// change here has to be followed there. Sky and directional light each appear twice, under Stage
// and under Settings, to test which one wins. Dino is turned and scaled so that its children show
// whether parent transforms are applied.
const char* const hunt = R"({"objects": [
  {"name": "Stage", "components": [{"type": "Sky", "top": [0.02, 0.03, 0.08], "horizon": [0.05, 0.06, 0.1],
                                    "night": true, "fog_start": 40, "fog_end": 200}],
   "children": [{"name": "Moon", "rotation": [40, 30, 0],
                 "components": [{"type": "Light", "kind": "Directional", "intensity": 0.5, "colour": [0.6, 0.7, 1]}]}]},
  {"name": "Settings", "components": [{"type": "AmbientLight", "colour": [0.3, 0.3, 0.4]}, {"type": "Sky"}],
   "children": [{"name": "Sun", "components": [{"type": "Light", "kind": "Directional"}]}]},
  {"name": "Looks", "children": [
    {"name": "Skin", "components": [{"type": "Material", "colour": [0.5, 0.4, 0.2, 1]}]},
    {"name": "Heat", "components": [{"type": "Material", "colour": [1, 0.55, 0.1, 1], "glow": true}]}]},
  {"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0],
   "components": [{"type": "Camera", "field_of_view": 50, "near": 0.1, "far": 1500},
                  {"type": "ColourCorrection", "enabled": false, "tint": [1, 0.6, 0.4, 1]}]},
  {"name": "Body", "position": [0, 0.9, 0], "scale": [0.6, 1.8, 0.6],
   "components": [{"type": "MeshRenderer", "mesh": "Capsule"}]},
  {"name": "Dino", "position": [0, 0, 20], "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
    {"name": "Trunk", "position": [0, 1, 0], "scale": [1, 0.5, 3],
     "components": [{"type": "SkinnedMeshRenderer", "model": "raptor", "material": "/Looks/Skin"}]},
    {"name": "Eyeball", "position": [0, 2, 1], "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                                              "colour": [0.5, 1, 1, 1], "material": "/Looks/Skin"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]},
    {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}]},
    {"name": "Faded", "components": [{"type": "MeshRenderer", "colour": [1, 1, 1, 0]}]}]},
  {"name": "Scenery", "components": [{"type": "StaticScenery"}], "children": [
    {"name": "Rock", "position": [10, 0, 30], "components": [{"type": "MeshRenderer", "colour": [0.4, 0.4, 0.4]}]}]},
  {"name": "Terrain", "position": [-10, 0, -10], "components": [
    {"type": "TerrainCollider", "columns": 5, "rows": 4, "cell_size": 5, "hill_height": 2, "hill_size": 10, "seed": 3},
    {"type": "GroundLook", "low": [0.9, 0.8, 0.5], "high_from": 1, "skirt_depth": 8}]},
  {"name": "Cross", "position": [0.5, 0.5, 0], "components": [
    {"type": "ScreenTexture", "texture": "reticle_aim", "color": [1, 1, 1, 1],
     "inset_x": -10, "inset_y": -10, "inset_width": 20, "inset_height": 20}]},
  {"name": "Fade", "components": [{"type": "ScreenTexture", "texture": "black", "color": [0, 0, 0, 0.5]}]},
  {"name": "Pain", "components": [{"type": "ScreenTexture", "texture": "pain_splash", "color": [1, 0, 0, 0]}]}
]})";

TEST_F(FrameTest, TheCameraLightsSkyAndFogComeFromTheActiveSettingsTheNightStageFirst) {
    load(hunt);
    ASSERT_TRUE(frame.has_camera);
    EXPECT_TRUE(near(frame.camera.position, {0, 1.6f, 0}));
    EXPECT_FLOAT_EQ(frame.camera.field_of_view, 50);
    EXPECT_FLOAT_EQ(frame.camera.near_clip, 0.1f);
    // The camera asks for 1500, but the fog ends at 200 and the shorter distance counts.
    EXPECT_FLOAT_EQ(frame.camera.far_clip, 200);  // nothing past the fog is drawn
    EXPECT_EQ(frame.camera.viewport_width, 1280);
    EXPECT_EQ(frame.camera.viewport_height, 720);
    EXPECT_TRUE(frame.sky.night);
    // Fog takes the colour of the sky's horizon.
    EXPECT_TRUE(near(frame.fog.colour, {0.05f, 0.06f, 0.1f, 1}));
    // Colour times intensity: (0.6, 0.7, 1) × 0.5 = (0.3, 0.35, 0.5).
    EXPECT_TRUE(near(frame.sun_colour, {0.3f, 0.35f, 0.5f, 1}));  // the moon, the first directional light
    EXPECT_TRUE(near(frame.ambient, {0.3f, 0.3f, 0.4f, 1}));

    // With the stage off, the sky and sun under Settings take over. That sky sets no values, so
    // the fog end of 600 and the daylight are defaults.
    world.find_path("/Stage")->set_active(false);
    world.step(frame_s);
    describe_frame(world, 1280, 720, frame);
    EXPECT_FALSE(frame.sky.night);
    EXPECT_FLOAT_EQ(frame.fog.end, 600);
    EXPECT_TRUE(near(frame.sun_colour, {1, 1, 1, 1}));
}

TEST_F(FrameTest, EveryShownRendererIsListedWithItsWorldMatrixAndDrawnColour) {
    load(hunt);
    // Three ways to be left out: an inactive object, a disabled renderer and a colour with zero
    // alpha.
    EXPECT_EQ(item("/Dino/Hidden"), nullptr);
    EXPECT_EQ(item("/Dino/Off"), nullptr);
    EXPECT_EQ(item("/Dino/Faded"), nullptr);
    // The eye stands inside the player's own body: it is not drawn.
    EXPECT_EQ(item("/Body"), nullptr);

    const FrameItem* trunk = item("/Dino/Trunk");
    ASSERT_NE(trunk, nullptr);
    // The scene names a model for this renderer and no mesh, and the frame gives it a capsule.
    EXPECT_EQ(trunk->mesh, PrimitiveMesh::capsule);
    EXPECT_TRUE(near(trunk->colour, {0.5f, 0.4f, 0.2f, 1}));
    // Turned a quarter right and doubled: its long local z lies along world x, 6 m long.
    EXPECT_TRUE(near(trunk->world.column(2), {6, 0, 0}));
    // The local height of 1 is doubled by the parent's scale, then the parent's position (0, 0,
    // 20) is added.
    EXPECT_TRUE(near(trunk->centre, {0, 2, 20}));
    // The sphere has to enclose the whole shape, so its radius is at least half of the 6 m length.
    EXPECT_GE(trunk->radius, 3);
    EXPECT_FALSE(trunk->fixed);

    const FrameItem* eyeball = item("/Dino/Eyeball");
    ASSERT_NE(eyeball, nullptr);
    // Worked per channel: 0.5 × 0.5, 1 × 0.4 and 1 × 0.2.
    EXPECT_TRUE(near(eyeball->colour, {0.25f, 0.4f, 0.2f, 1}));  // renderer × material
    // Local (0, 2, 1) doubles to (0, 4, 2), the quarter turn takes z to x and gives (2, 4, 0), and
    // the parent's z of 20 is added.
    EXPECT_TRUE(near(eyeball->centre, {2, 4, 20}));

    const FrameItem* rock = item("/Scenery/Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(rock->fixed);

    ASSERT_EQ(frame.grounds.size(), 1u);
    const FrameGround& g = frame.grounds[0];
    EXPECT_EQ(g.columns, 5);
    EXPECT_EQ(g.rows, 4);
    ASSERT_NE(g.heights, nullptr);
    // One height for each grid point, 5 × 4, so columns and rows count points and not the cells
    // between them.
    EXPECT_EQ(g.heights->size(), 20u);
    EXPECT_TRUE(near(g.origin, {-10, 0, -10}));
    EXPECT_TRUE(near(g.low, {0.9f, 0.8f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(g.skirt_depth, 8);
}

TEST_F(FrameTest, ScreenPicturesArePixelRectanglesAndAnUnsizedFadeCoversTheScreen) {
    load(hunt);
    ASSERT_EQ(frame.screen.size(), 2u);  // the pain flash is clear
    EXPECT_EQ(frame.screen[0].shape, ScreenShape::crosshair);
    // Position is a fraction of the screen and the inset is in pixels: 0.5 × 1280 − 10 = 630, and
    // 0.5 × 720 − 10 = 350 below.
    EXPECT_FLOAT_EQ(frame.screen[0].x, 630);
    EXPECT_FLOAT_EQ(frame.screen[0].y, 350);
    EXPECT_FLOAT_EQ(frame.screen[0].width, 20);
    EXPECT_EQ(frame.screen[1].shape, ScreenShape::fill);
    EXPECT_FLOAT_EQ(frame.screen[1].width, 1280);
    EXPECT_FLOAT_EQ(frame.screen[1].height, 720);
    EXPECT_FLOAT_EQ(frame.screen[1].colour.a, 0.5f);
}

TEST_F(FrameTest, InfraredDarkensTheWorldAndLeavesGlowingThingsTheirColour) {
    load(hunt);
    // A copy, because the next describe_frame refills the list this colour comes from.
    const Color daylight = item("/Scenery/Rock")->colour;
    // The scene loads with the correction disabled, so the daylight colour above was taken without
    // it.
    world.find_path("/Eye")->get_component<ColourCorrection>()->set_enabled(true);
    world.find_path("/Dino/Trunk")->get_component<Renderer>()->set_material(
        world.find_path("/Looks/Heat")->get_component<Material>());
    describe_frame(world, 1280, 720, frame);

    EXPECT_TRUE(frame.infrared);
    const FrameItem* trunk = item("/Dino/Trunk");
    ASSERT_NE(trunk, nullptr);
    EXPECT_TRUE(trunk->glow);
    // Exactly the material's colour: neither the darkening nor the camera's tint touches a glowing
    // object.
    EXPECT_TRUE(near(trunk->colour, {1, 0.55f, 0.1f, 1}));
    const Color rock = item("/Scenery/Rock")->colour;
    EXPECT_LT(rock.r + rock.g + rock.b, 0.5f * (daylight.r + daylight.g + daylight.b));
    EXPECT_TRUE(frame.grounds[0].infrared);
    EXPECT_LT(frame.sky.top.r + frame.sky.top.g, 0.3f);
}

TEST_F(FrameTest, AKeptDescriptionIsRefilledNotGrown) {
    load(hunt);
    const std::size_t items = frame.items.size(), screen = frame.screen.size();
    // An unchanged address shows that the list's storage is reused. Equal sizes alone would also
    // pass if the list were rebuilt each time.
    const FrameItem* before = frame.items.data();
    for (int i = 0; i < 3; ++i) describe_frame(world, 1280, 720, frame);
    EXPECT_EQ(frame.items.size(), items);
    EXPECT_EQ(frame.screen.size(), screen);
    EXPECT_EQ(frame.items.data(), before);
}

TEST_F(FrameTest, PartsSwingWhileWalkingDipWhileBitingAndTipOverOnDeath) {
    load(R"({"objects": [{"name": "Dino", "components": [{"type": "Animator", "parameters": ["int State = 0",
        "bool attack", "bool die"]}], "children": [
      {"name": "Hip", "rotation": [0, 0, 0], "components": [{"type": "PoseSwing", "walk_degrees": 20,
                                                             "run_degrees": 40, "stride_s": 1, "phase": 0.25}]},
      {"name": "Neck", "components": [{"type": "PoseSwing", "bite_degrees": 30, "bite_s": 0.4}]},
      {"name": "Model", "components": [{"type": "PoseSwing", "fall_degrees": 80, "fall_s": 0.5}]}]}]})");
    // Euler angles are read as 0 to 360, so a slight backward swing of −10 appears as 350. Folding
    // it back keeps the widest-swing checks below from seeing a huge angle.
    auto pitch = [&](const char* path) {
        const float x = world.find_path(path)->transform().local_euler_angles().x;
        return x > 180 ? x - 360 : x;
    };
    auto roll = [&](const char* path) { return world.find_path(path)->transform().local_euler_angles().z; };
    auto& anim = *world.find_path("/Dino")->get_component<Animator>();
    run(1);
    EXPECT_NEAR(pitch("/Dino/Hip"), 0, 0.01f);  // standing still

    anim.set_int("State", 1);
    float widest = 0;
    // Three seconds of 0.1 s steps, long enough for a 1 s stride to pass its peak. Sampling by
    // frame may miss the exact peak, so the lower bound is well under 20.
    for (int i = 0; i < 30; ++i) {
        world.step(frame_s);
        widest = std::max(widest, std::abs(pitch("/Dino/Hip")));
    }
    EXPECT_GT(widest, 12);
    EXPECT_LE(widest, 20.5f);
    anim.set_int("State", 2);
    // Cleared so that the walking peak does not count towards the running one.
    widest = 0;
    for (int i = 0; i < 30; ++i) {
        world.step(frame_s);
        widest = std::max(widest, std::abs(pitch("/Dino/Hip")));
    }
    // Above the 20.5 allowed for walking, so the swing must come from run_degrees.
    EXPECT_GT(widest, 25);

    anim.set_bool("attack", true);
    float deepest = 0;
    // One second covers more than two bites of 0.4 s. The maximum is kept because the neck dips
    // and comes back up.
    for (int i = 0; i < 10; ++i) {
        world.step(frame_s);
        deepest = std::max(deepest, pitch("/Dino/Neck"));
    }
    EXPECT_GT(deepest, 15);  // positive pitch looks down
    EXPECT_NEAR(roll("/Dino/Model"), 0, 0.01f);

    anim.set_bool("attack", false);
    anim.set_bool("die", true);
    // Longer than fall_s, so the tip has finished and rests at the full 80 degrees.
    run(1);
    EXPECT_NEAR(roll("/Dino/Model"), 80, 0.5f);
    // State is still 2 here, so dying has to override running for the legs to stop.
    EXPECT_NEAR(pitch("/Dino/Hip"), 0, 1);  // the legs come to rest
}

}  // namespace

namespace {

// With no animator to report a state, the stride has to follow from the change in the object's
// position between steps.
TEST_F(FrameTest, WithoutAnAnimatorLegsStrideWhileTheAnimalMovesAndRestWhenItStops) {
    load(R"({"objects": [{"name": "Deer", "children": [
      {"name": "Hip", "components": [{"type": "PoseSwing", "walk_degrees": 20, "stride_s": 1}]}]}]})");
    SceneObject& deer = *world.find_path("/Deer");
    auto pitch = [&] {
        const float x = world.find_path("/Deer/Hip")->transform().local_euler_angles().x;
        return x > 180 ? x - 360 : x;
    };
    float widest = 0;
    for (int i = 0; i < 20; ++i) {
        // The move comes before the step, so that each step sees a new position.
        deer.transform().set_position(deer.transform().position() + Vec3{0, 0, 0.15f});  // 1.5 m/s
        world.step(frame_s);
        widest = std::max(widest, std::abs(pitch()));
    }
    EXPECT_GT(widest, 10);
    // The deer is no longer moved. Two seconds give the swing time to fade out, so it need not
    // stop at once.
    run(2);
    EXPECT_NEAR(pitch(), 0, 0.5f);
}

}  // namespace
