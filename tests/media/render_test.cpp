/*
 * Checks how renderers read their materials and how a scene finds its ambient light. A renderer
 * refers to a Material rather than copying it, so edits to the material, or its destruction, show
 * on the next read with no further call on the renderer.
 */
#include "MediaFixture.h"
#include "engine/media/AmbientLight.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/SkinnedMeshRenderer.h"

using namespace fh;
using namespace fh::test;

namespace {

using RenderTest = MediaTest;

TEST_F(RenderTest, AMaterialChangeShowsOnEveryRendererThatUsesIt) {
    auto& bark = make<Material>("Bark");
    auto& trunk = make<MeshRenderer>("Trunk");
    auto& branch = make<MeshRenderer>("Branch");
    trunk.set_material(&bark);
    branch.set_material(&bark);
    // The renderer's own colour multiplies the material's: red 0.5 x 0.2 gives the 0.1 expected
    // below.
    branch.colour = {0.5f, 1, 1, 1};

    bark.colour = {0.2f, 0.4f, 0.6f, 1};
    EXPECT_EQ(trunk.material()->colour, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(trunk.drawn_colour(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(branch.drawn_colour().r, 0.1f);

    bark.set_texture_offset("_MainTex", {0, 0.25f});
    bark.set_texture_offset("_MainTex", {0, 0.5f});
    EXPECT_EQ(branch.material()->texture_offset("_MainTex"), (Vec2{0, 0.5f}));
    EXPECT_EQ(bark.texture_offset("_BumpMap"), (Vec2{0, 0}));
}

TEST_F(RenderTest, ASkinnedMeshSwapsItsMaterialAndADestroyedOneReadsEmpty) {
    auto& normal = make<Material>("DinoSkin");
    auto& infrared = make<Material>("DinoHeat");
    auto& body = make<SkinnedMeshRenderer>("Body");
    body.set_material(&normal);
    body.set_material(&infrared);
    EXPECT_EQ(body.material(), &infrared);
    // The renderer still refers to this material, so material() has to notice that it is gone and
    // give null instead of a dangling pointer.
    world.destroy_now(infrared.object());
    EXPECT_EQ(body.material(), nullptr);
    EXPECT_EQ(body.object().get_component<Renderer>(), &body);  // "the object's renderer"
}

TEST_F(RenderTest, TheSceneAmbientColourIsSetOnItsSettingsObject) {
    LogCapture log;
    AmbientLight::set_scene_colour(world, Color::black());
    EXPECT_TRUE(log.contains("no AmbientLight"));

    auto& off = make<AmbientLight>("OldSettings");
    // Made first but disabled, so the lookup has to pass over it and reach the enabled one.
    off.set_enabled(false);
    auto& ambient = make<AmbientLight>("SceneSettings");
    AmbientLight::set_scene_colour(world, Color::black());
    EXPECT_EQ(ambient.colour, Color::black());
    EXPECT_NE(off.colour, Color::black());
    EXPECT_EQ(AmbientLight::of(world), &ambient);
}

}  // namespace
