/*
 * Scene JSON goes in and media components come out. One test prepares a large scene text, loads it
 * into the world, then finds components by object path and compares their fields with the authored
 * values. The other wraps single faulty components in a small scene and reads the error list,
 * without loading anything. Both rely on the fixture registering the media types and attaching the
 * library to the world before any text is handled.
 */
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/content/ContentLibrary.h"
#include "engine/media/AmbientLight.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/ColourCorrection.h"
#include "engine/media/Light.h"
#include "engine/media/MediaTypes.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/SkinnedMeshRenderer.h"

using namespace fh;
using namespace fh::test;

namespace {

class MediaContentTest : public MediaTest {
protected:
    void SetUp() override {
        register_media_types();
        lib.attach(world);
    }

    // An empty result means the text was accepted. The tests judge by this list alone, as nothing
    // else that prepare_scene_text reports is used.
    std::vector<std::string> check(const std::string& text) {
        std::vector<std::string> errors;
        lib.prepare_scene_text(text, "test.json", errors);
        return errors;
    }

    // Gives null both when no object stands at the path and when the object has no T, so a test
    // asserts on the pointer before it reads several fields.
    template <class T>
    T* on(const char* path) {
        SceneObject* o = world.find_path(path);
        return o ? o->get_component<T>() : nullptr;
    }

    // The folder is not meant to exist: these tests hand every scene over as text, so no content
    // on disk can change a result.
    ContentLibrary lib{"/nonexistent-content"};
};

// Colours appear with three numbers and with four, parameters with and without a default, and
// clips with and without the loop suffix, so that both spellings are loaded. Materials are
// referred to by their path in the scene.
const char* const hunt_scene = R"({"objects": [
  {"name": "SceneSettings", "components": [{"type": "AmbientLight", "colour": [0.3, 0.3, 0.4]}]},
  {"name": "Materials", "children": [
    {"name": "DinoSkin", "components": [{"type": "Material", "colour": [0.9, 0.8, 0.7], "main_texture": "raptor"}]},
    {"name": "Water", "components": [{"type": "Material", "main_texture": "water"}]}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [
    {"type": "Camera", "field_of_view": 55, "near": 0.1, "far": 800, "depth": 2},
    {"type": "ColourCorrection", "enabled": false, "ramp_texture": "infrared_ramp", "tint": [1, 0.5, 0.5]},
    {"type": "AudioSource", "clip": "Wind:12", "loop": true, "volume": 0.4, "pitch": 1.1,
     "spatial_blend": 0, "ignore_listener_volume": true, "ignore_listener_pause": true,
     "play_on_start": true, "mute": false}]},
  {"name": "Raptor", "components": [
    {"type": "Animator", "parameters": ["int State = 2", "bool attack", "bool die = false", "float blend = 0.5",
                                        "trigger hit"], "state": "Walk", "speed": 1.5},
    {"type": "ClipPlayer", "clips": ["Walk:1.2:loop", "Death:2.5"], "default_clip": "Walk",
     "play_on_start": true, "speed": 0.5},
    {"type": "SkinnedMeshRenderer", "model": "raptor", "material": "/Materials/DinoSkin"},
    {"type": "AudioSource", "clip": "", "spatial_blend": 1}]},
  {"name": "Pond", "components": [
    {"type": "MeshRenderer", "mesh": "Plane", "colour": [0.2, 0.4, 1, 0.8], "material": "/Materials/Water"}]},
  {"name": "Torch", "components": [
    {"type": "Light", "kind": "Spot", "intensity": 0.4, "colour": [1, 0.6, 0.3], "range": 8, "spot_angle": 45}]}
]})";

TEST_F(MediaContentTest, EveryMediaComponentLoadsWithItsAuthoredFields) {
    // Checked before loading, so that a rejected scene prints its error messages instead of just a
    // failed load.
    ASSERT_EQ(check(hunt_scene), std::vector<std::string>{});
    lib.add_scene_text("Hunt", hunt_scene);
    ASSERT_TRUE(world.load_scene_now("Hunt"));

    auto* ambient = on<AmbientLight>("/SceneSettings");
    ASSERT_NE(ambient, nullptr);
    // Three numbers were authored; the fourth, alpha, comes out as 1. The pond below gives four
    // and keeps its 0.8.
    EXPECT_EQ(ambient->colour, (Color{0.3f, 0.3f, 0.4f, 1}));

    auto* cam = on<Camera>("/Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(Camera::main(world), cam);
    EXPECT_FLOAT_EQ(cam->field_of_view, 55);
    EXPECT_FLOAT_EQ(cam->near_clip, 0.1f);
    EXPECT_FLOAT_EQ(cam->far_clip, 800);
    EXPECT_FLOAT_EQ(cam->depth, 2);

    auto* cc = on<ColourCorrection>("/Main Camera");
    ASSERT_NE(cc, nullptr);
    // A component authored as disabled is still created and found; only its enabled flag differs.
    EXPECT_FALSE(cc->enabled());
    EXPECT_EQ(cc->ramp_texture, "infrared_ramp");
    EXPECT_EQ(cc->tint, (Color{1, 0.5f, 0.5f, 1}));

    auto* wind = on<AudioSource>("/Main Camera");
    ASSERT_NE(wind, nullptr);
    // The clip text "Wind:12" splits at the colon into the name and a length of 12.
    EXPECT_EQ(wind->clip(), (AudioClip{"Wind", 12}));
    EXPECT_TRUE(wind->loop);
    EXPECT_FLOAT_EQ(wind->volume, 0.4f);
    EXPECT_FLOAT_EQ(wind->pitch, 1.1f);
    EXPECT_TRUE(wind->ignore_listener_volume);
    EXPECT_TRUE(wind->ignore_listener_pause);
    EXPECT_TRUE(wind->is_playing());  // play_on_start at load
    EXPECT_TRUE(media.audio.was_started("Wind"));

    auto* anim = on<Animator>("/Raptor");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->get_int("State"), 2);
    // "bool attack" has no default in the scene and reads as false.
    EXPECT_FALSE(anim->get_bool("attack"));
    EXPECT_FLOAT_EQ(anim->get_float("blend"), 0.5f);
    EXPECT_TRUE(anim->has_parameter("hit"));
    EXPECT_EQ(anim->state(), "Walk");
    EXPECT_FLOAT_EQ(anim->speed, 1.5f);

    auto* clips = on<ClipPlayer>("/Raptor");
    ASSERT_NE(clips, nullptr);
    // An assertion rather than an expectation, because the next lines index both entries.
    ASSERT_EQ(clips->clips().size(), 2u);
    EXPECT_TRUE(clips->clips()[0].loop);
    EXPECT_FALSE(clips->clips()[1].loop);
    EXPECT_FLOAT_EQ(clips->clips()[1].length_s, 2.5f);
    EXPECT_EQ(clips->default_clip(), "Walk");
    EXPECT_TRUE(clips->is_playing("Walk"));
    EXPECT_FLOAT_EQ(clips->speed, 0.5f);

    auto* body = on<SkinnedMeshRenderer>("/Raptor");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->model, "raptor");
    // Pointers are compared: the path must lead to the very component on that object, not to an
    // equal copy.
    EXPECT_EQ(body->material(), on<Material>("/Materials/DinoSkin"));
    EXPECT_EQ(body->material()->main_texture, "raptor");
    EXPECT_EQ(on<AudioSource>("/Raptor")->clip(), AudioClip{});

    auto* pond = on<MeshRenderer>("/Pond");
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(pond->mesh, PrimitiveMesh::plane);
    EXPECT_EQ(pond->colour, (Color{0.2f, 0.4f, 1, 0.8f}));
    EXPECT_EQ(pond->material(), on<Material>("/Materials/Water"));

    auto* torch = on<Light>("/Torch");
    ASSERT_NE(torch, nullptr);
    EXPECT_EQ(torch->kind, LightKind::spot);
    EXPECT_FLOAT_EQ(torch->intensity, 0.4f);
    EXPECT_EQ(torch->colour, (Color{1, 0.6f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(torch->range, 8);
    EXPECT_FLOAT_EQ(torch->spot_angle, 45);
}

TEST_F(MediaContentTest, BadMediaValuesAreLoadErrorsNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    // The last two cases fail for different reasons: no object is at /Nowhere, while /Thing exists
    // but carries only the renderer and no Material.
    const Case cases[] = {
        {R"({"type": "AudioSource", "clip": "Roar"})", "clip"},
        {R"({"type": "AudioSource", "clip": "Roar:0"})", "clip"},
        {R"({"type": "ClipPlayer", "clips": ["Walk:1:loop", "Death"]})", "clips"},
        {R"({"type": "Animator", "parameters": ["int State = walk"]})", "parameters"},
        {R"({"type": "Animator", "parameters": ["colour tint"]})", "parameters"},
        {R"({"type": "MeshRenderer", "mesh": "Teapot"})", "mesh"},
        {R"({"type": "Light", "kind": "Area"})", "kind"},
        {R"({"type": "MeshRenderer", "material": "/Nowhere"})", "material"},
        {R"({"type": "SkinnedMeshRenderer", "material": "/Thing"})", "material"},
    };
    for (const Case& c : cases) {
        std::string scene = std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
        auto errors = check(scene);
        // One mistake must give exactly one error, and the assertion also guards the reads of
        // errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.component;
        EXPECT_NE(errors[0].find("/Thing"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    }
}

}  // namespace
