// What the decorative scripts drive reaches the frame: lamp lights with their intensity,
// and a textured surface with its offset.

#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/content/ContentLibrary.h"
#include "engine/media/FrameBuilder.h"
#include "engine/media/Light.h"
#include "engine/media/MediaTypes.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"

using namespace fh;
using namespace fh::test;

namespace {

// Loads a small scene from text and lets each test call describe_frame itself. The component types
// are registered before any scene is read, since the text refers to them by name.
class FrameEffectsTest : public MediaTest {
protected:
    void SetUp() override {
        register_media_types();
        register_physics_types();
        register_ui_types();
        lib.attach(world);
    }
    // Puts the given objects after a tagged camera in one list, so the argument must be one or
    // more JSON objects separated by commas, without brackets or a trailing comma. An ASSERT that
    // fails here ends only this helper, and the test goes on.
    void load(const std::string& objects) {
        const std::string text = R"({"objects": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}, )" +
                                 objects + "]}";
        std::vector<std::string> errors;
        lib.prepare_scene_text(text, "test.json", errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        lib.add_scene_text("Test", text);
        ASSERT_TRUE(world.load_scene_now("Test"));
        world.step(frame_s);
    }
    // Returns null when the object is not drawn. The pointer leads into the frame's own list, so
    // fetch it again after the frame is described anew.
    const FrameItem* item(const char* path) const {
        for (const FrameItem& i : frame.items)
            if (i.object && i.object->path() == path) return &i;
        return nullptr;
    }
    ContentLibrary lib{"/nonexistent-content"};
    FrameDescription frame;
};

TEST_F(FrameEffectsTest, LampsCarryTheirIntensityAndTheNearestAreKept) {
    std::string lamps;
    // Twelve lamps at z = 5, 15, up to 115, more than a frame keeps. Each ends in a comma because
    // the sun follows.
    for (int i = 0; i < 12; ++i)
        lamps += R"({"name": "Lamp)" + std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(5 + i * 10) +
                 R"(], "components": [{"type": "Light", "kind": "Point", "intensity": 0.5, "colour": [1, 0.5, 0], "range": 6}]}, )";
    load(lamps + R"({"name": "Sun", "components": [{"type": "Light", "kind": "Directional"}]},
                    {"name": "Off", "components": [{"type": "Light", "kind": "Point", "intensity": 0}]})");
    describe_frame(world, 640, 360, frame);
    ASSERT_EQ(frame.lights.size(), FrameDescription::max_lights);
    for (const FrameLight& l : frame.lights) {
        // The limit is 85. The eight nearest lamps reach z = 75, and the ninth, at 85, already
        // fails.
        EXPECT_LT(l.position.z, 5 + 8 * 10) << l.object->path() << ": the nearest eight";
        // Intensity is multiplied into the colour, 0.5 × (1, 0.5, 0), and alpha stays 1. The sun
        // and the lamp of zero intensity must not take a place in this list.
        EXPECT_EQ(l.colour, (Color{0.5f, 0.25f, 0, 1}));
        EXPECT_FLOAT_EQ(l.range, 6);
    }
    // An intensity above 1 is not capped: the red part is expected to be 1.5.
    world.find_path("/Lamp0")->get_component<Light>()->intensity = 1.5f;
    describe_frame(world, 640, 360, frame);
    bool seen = false;
    for (const FrameLight& l : frame.lights)
        if (l.object->path() == "/Lamp0") seen = (l.colour == Color{1.5f, 0.75f, 0, 1});
    EXPECT_TRUE(seen) << "a flicker shows the next frame";
}

TEST_F(FrameEffectsTest, ATexturedSurfaceCarriesItsRenderersOffsetAndIsNotBaked) {
    load(R"({"name": "Materials", "children": [
              {"name": "Water", "components": [{"type": "Material", "main_texture": "water"}]},
              {"name": "Rock", "components": [{"type": "Material"}]}]},
            {"name": "Scenery", "components": [{"type": "StaticScenery"}], "children": [
              {"name": "Lake", "position": [0, -1, 10], "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "/Materials/Water"}]},
              {"name": "Stone", "position": [2, 0, 10], "components": [{"type": "MeshRenderer", "material": "/Materials/Rock"}]}]})");
    // The offset is set on the renderer, not on the material it uses.
    world.find_path("/Scenery/Lake")->get_component<MeshRenderer>()->set_texture_offset("_MainTex", {0, 1.25f});
    describe_frame(world, 640, 360, frame);
    const FrameItem* lake = item("/Scenery/Lake");
    const FrameItem* stone = item("/Scenery/Stone");
    ASSERT_TRUE(lake && stone);
    EXPECT_TRUE(lake->textured);
    EXPECT_EQ(lake->texture_offset, (Vec2{0, 1.25f}));
    // Lake and stone both stand under the static scenery, and only the texture keeps the lake from
    // being fixed.
    EXPECT_FALSE(lake->fixed) << "a flowing surface is drawn on its own";
    EXPECT_FALSE(stone->textured);
    EXPECT_TRUE(stone->fixed);
}

}  // namespace
