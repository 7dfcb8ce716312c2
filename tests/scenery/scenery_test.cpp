// The showcase cameras and the decorative behaviours in small scenes: what each does to
// its object over frames of 1/60 s.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/Light.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/MediaTypes.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTypes.h"
#include "game/armory/HandelTextFile.h"
#include "game/scenery/BL_StopCAM.h"
#include "game/scenery/BL_VisibleBG.h"
#include "game/scenery/CameraMove.h"
#include "game/scenery/DrawGizmos.h"
#include "game/scenery/DrawGizmosRed.h"
#include "game/scenery/FreeFlight.h"
#include "game/scenery/SceneryTypes.h"
#include "game/scenery/SetMover.h"
#include "game/scenery/SoftFlicker.h"
#include "game/scenery/TorchLight.h"

using namespace fh;

namespace {

// The length of each step in the fixture and in flicker; expected values below count frames of
// this size.
constexpr float frame_s = 1.0f / 60;

// Holds a world with input, media and physics, and loads small scenes from JSON text. The order of
// the members matters: world comes before the systems built on it, and keys before the input
// system that reads them.
struct SceneryTest : testing::Test {
    SceneryTest() {
        register_media_types();
        register_ui_types();
        register_physics_types();
        register_scenery_types();
        // The instance is static and outlives a test, so it is reset here to keep one test's state
        // out of the next.
        HandelTextFile::instance = {};
        world.set_prefs(&prefs);
        lib.attach(world);
    }
    // Members are destroyed in reverse order, so input goes before world. It is taken out first,
    // so that the world is not left with a pointer to a destroyed system.
    ~SceneryTest() override { world.remove_system(&input); }

    // Loads the objects (a JSON list's inside) and runs one frame.
    void load(const std::string& objects) {
        const std::string json = R"({"objects": [)" + objects + "]}";
        std::vector<std::string> errors;
        // Reports the first parse error with the failure. An ASSERT here leaves load but not the
        // test that called it.
        ASSERT_TRUE(lib.prepare_scene_text(json, "test.json", errors)) << (errors.empty() ? "" : errors.front());
        lib.add_scene_text("Test", json);
        ASSERT_TRUE(world.load_scene_now("Test"));
        // This first frame counts towards later times: a test that loads and then runs 2 s has
        // seen 2 s and one frame.
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(frame_s);
    }
    // Adding a half rounds to the nearest frame. Without it a quotient just under a whole number,
    // as 1.4 s could give just under 84, would lose a frame.
    void run(float seconds) { step(static_cast<int>(seconds / frame_s + 0.5f)); }
    template <class T>
    T& at(const std::string& path) {
        SceneObject* o = world.find_path(path);
        T* c = o ? o->get_component<T>() : nullptr;
        // Throwing ends the test with the path in the message, where a null reference would bring
        // down the whole run.
        if (!c) throw std::runtime_error(path + " has no such component");
        return *c;
    }
    Transform& of(const std::string& path) { return world.find_path(path)->transform(); }
    bool active(const std::string& path) { return world.find_path(path)->active_self(); }

    LogCapture log;
    PrefStore prefs{""};
    World world;
    ScriptedInput keys;
    InputSystem input{&keys};
    // Exists for its initialiser: the comma expression adds input to the world once input is built
    // and before media and physics are constructed.
    int input_added_ = (world.add_system(&input), 0);
    MediaSystems media{world};
    PhysicsSystem physics{world};
    ContentLibrary lib{"/nonexistent-content"};
};

void expect_near(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// ---- showcase cameras ----

TEST_F(SceneryTest, OrbitStartsAtTheFullDistanceAQuarterMetreUp) {
    load(R"({"name": "Gun", "position": [5, 1, 5]},
            {"name": "Cam", "components": [{"type": "CameraMove", "target": "/Gun"}]})");
    auto& orbit = at<CameraMove>("/Cam");
    EXPECT_FLOAT_EQ(orbit.m_orbitDistance, 10);
    // Ten behind the target on z gives 5 − 10 = −5, and the quarter metre gives 1 + 0.25 = 1.25.
    // The view stays level, so it passes just above the target.
    expect_near(of("/Cam").position(), {5, 1.25f, -5});
    expect_near(of("/Cam").forward(), {0, 0, 1});
}

TEST_F(SceneryTest, OrbitHoldsDistanceAndPitchToTheirLimits) {
    struct Case {
        const char* axis;
        float value;
        float distance, pitch;
    };
    for (const Case c : {Case{"Mouse ScrollWheel", 0.7f, 5, 0},     // 10 − 7 = 3 → 5
                         Case{"Mouse ScrollWheel", -5, 50, 0},      // 10 + 50 → 50
                         Case{"Mouse Y", -40, 10, 80},              // 0 + 100 → 80
                         Case{"Mouse Y", 20, 10, -20}}) {           // 0 − 50 → −20
        SCOPED_TRACE(testing::Message() << c.axis << " " << c.value);
        // A fresh scene for each case, so every one starts from distance 10 and pitch 0.
        load(R"({"name": "Gun"}, {"name": "Cam", "components": [{"type": "CameraMove", "target": "/Gun"}]})");
        keys.set_axis(c.axis, c.value);
        step();
        auto& orbit = at<CameraMove>("/Cam");
        EXPECT_FLOAT_EQ(orbit.orbitSettings.distance, c.distance);
        EXPECT_FLOAT_EQ(orbit.m_orbitDistance, c.distance);
        EXPECT_FLOAT_EQ(orbit.m_orbitY, c.pitch);
        // The quarter metre stands at right angles to the orbit arm, and 0.25² = 0.0625. It has to
        // tilt with the camera: at pitch 80 and distance 10 the result is about 10.003, while an
        // offset straight up in the world would give about 10.25.
        EXPECT_NEAR(distance(of("/Cam").position(), {0, 0, 0}), std::sqrt(c.distance * c.distance + 0.0625f), 1e-3f);
    }
}

TEST_F(SceneryTest, OrbitTurnsWithMouseXAndNeedsATarget) {
    load(R"({"name": "Gun"}, {"name": "Cam", "components": [{"type": "CameraMove", "target": "/Gun"}]},
            {"name": "Idle", "position": [1, 2, 3], "components": [{"type": "CameraMove"}]})");
    // Five degrees a unit: 18 × 5 = 90. The camera then looks along +x, so it stands at x = −10.
    keys.set_axis("Mouse X", 18);  // 90 degrees
    step();
    EXPECT_FLOAT_EQ(at<CameraMove>("/Cam").m_orbitX, 90);
    expect_near(of("/Cam").position(), {-10, 0.25f, 0});
    expect_near(of("/Idle").position(), {1, 2, 3});
    // Without a target the orbit is not even set up: its distance stays 0 instead of the starting
    // 10.
    EXPECT_FLOAT_EQ(at<CameraMove>("/Idle").m_orbitDistance, 0);
}

TEST_F(SceneryTest, FreeFlightHoldsPitchAt90UnderEveryName) {
    // The three names come from scene data and all have to produce the one FreeFlight class.
    for (const char* type : {"Fly1Through", "FlyThrough11", "FlyThrough2"}) {
        SCOPED_TRACE(type);
        load(std::string(R"({"name": "Cam", "components": [{"type": ")") + type + R"("}]})");
        // Fifteen degrees a unit, so 8 asks for 120 and the limit holds it at 90.
        keys.set_axis("Mouse Y", 8);  // 120 degrees up
        step();
        auto& fly = at<FreeFlight>("/Cam");
        EXPECT_FLOAT_EQ(fly.rotationY, 90);
        expect_near(of("/Cam").forward(), {0, 1, 0});
        keys.set_axis("Mouse Y", -4);  // 60 down from the held 90
        step();
        // The stored pitch itself is limited, so 90 − 60 = 30. If only the view were held, the
        // stored 120 would give 60 here.
        EXPECT_FLOAT_EQ(fly.rotationY, 30);
    }
}

TEST_F(SceneryTest, FreeFlightFliesAlongItsLookPerFrame) {
    load(R"({"name": "Cam", "components": [{"type": "Fly1Through"}]})");
    keys.set_axis("Mouse X", 6);  // 90 degrees right: forward is +x
    keys.set_axis("Vertical", 1);
    step();
    // A full 15 units in a single frame: the speed is not scaled by the frame time.
    expect_near(of("/Cam").position(), {15, 0, 0});
    keys.set_axis("Vertical", 0);
    // Mouse X is not set again, and the expected place relies on the heading staying at +x: one
    // more quarter turn would make right point along −x.
    keys.set_axis("Horizontal", 1);  // right of +x is −z
    step();
    expect_near(of("/Cam").position(), {15, 0, -15});
}

TEST_F(SceneryTest, TurntablesTurnTheirSpeedASecond) {
    // Rotate and rotate differ only in case and are separate entries. The first has no speed in
    // the scene and is expected to turn at its default of 10 degrees a second.
    load(R"({"name": "A", "components": [{"type": "Rotate"}]},
            {"name": "B", "components": [{"type": "rotate", "speed": 45}]},
            {"name": "C", "position": [10, 0, 0], "components": [{"type": "RotateObject"}]})");
    // At 24 degrees a second, 3.75 s makes the quarter turn for C. B reaches about 169.5 degrees,
    // still under the half turn.
    run(3.75f);  // plus the loading frame
    const float t = 3.75f + frame_s;
    EXPECT_NEAR(of("/A").euler_angles().y, 10 * t, 0.01f);
    EXPECT_NEAR(of("/B").euler_angles().y, 45 * t, 0.01f);
    // A quarter turn the negative way round the origin: +x goes to +z.
    const float a = -24 * t * deg_to_rad;
    expect_near(of("/C").position(), {10 * std::cos(a), 0, -10 * std::sin(a)}, 1e-2f);
    EXPECT_NEAR(of("/C").position().z, 10, 0.05f);
}

TEST_F(SceneryTest, TapsStopAndRestartTheCameraAnimation) {
    // The clip lasts 10 s and the path is 10 long, so x equals the seconds played. That makes the
    // positions below readable as clip times.
    load(R"({"name": "Cam", "components": [
              {"type": "ClipPlayer", "clips": ["FlyBy:10:loop"], "default_clip": "FlyBy", "play_on_start": true},
              {"type": "ClipPath", "positions": [[0, 0, 0], [10, 0, 0]]}]},
            {"name": "Button", "components": [{"type": "BL_StopCAM", "camAnim": "/Cam"}]})");
    auto& stop = at<BL_StopCAM>("/Button");
    auto& anim = at<ClipPlayer>("/Cam");
    run(2);
    ASSERT_TRUE(anim.is_playing());
    const float x = of("/Cam").position().x;
    EXPECT_NEAR(x, 2, 0.05f) << "the path follows the clip";
    stop.on_tap();
    EXPECT_FALSE(anim.is_playing());
    EXPECT_FALSE(stop.myCheck);
    run(1);
    EXPECT_FLOAT_EQ(of("/Cam").position().x, x) << "stopped where it was";
    stop.on_tap();
    EXPECT_TRUE(anim.is_playing());
    EXPECT_TRUE(stop.myCheck);
    // One second after the second tap x is 1. Had the clip resumed from where it stopped, x would
    // be near 3.
    run(1);
    EXPECT_NEAR(of("/Cam").position().x, 1, 0.05f) << "played again from the start";
}

TEST_F(SceneryTest, TapsHideAndShowTheBackdropWithAllItsChildren) {
    load(R"({"name": "BG", "children": [{"name": "Sky"}, {"name": "Hills", "active": false}]},
            {"name": "Button", "components": [{"type": "BL_VisibleBG", "BG": "/BG"}]})");
    auto& bg = at<BL_VisibleBG>("/Button");
    bg.on_tap();
    EXPECT_FALSE(active("/BG"));
    // This reads the child's own flag, so the tap must switch each child and not merely hide it
    // through its parent.
    EXPECT_FALSE(active("/BG/Sky"));
    bg.on_tap();
    EXPECT_TRUE(active("/BG"));
    EXPECT_TRUE(active("/BG/Sky"));
    EXPECT_TRUE(active("/BG/Hills")) << "all of them, also what was authored off";
}

TEST_F(SceneryTest, ASpentEffectGoesAfterItsDeadTime) {
    load(R"({"name": "Smoke", "components": [{"type": "BL_DeadTime", "deadTime": 1.5}]})");
    // With the loading frame this makes 85 frames, about 1.42 s and short of 1.5. The next 12
    // bring it to about 1.62 s.
    run(1.4f);
    EXPECT_NE(world.find_path("/Smoke"), nullptr);
    run(0.2f);
    EXPECT_EQ(world.find_path("/Smoke"), nullptr);
}

// ---- decorative behaviours ----

std::vector<float> flicker(std::uint64_t seed, const char* type, int frames) {
    // A world of its own for every run, so that the clock and the random sequence start afresh and
    // runs can be compared value by value.
    World world;
    MediaSystems media{world};
    // Seeded before the script exists, so that whatever it draws at creation or in its first frame
    // comes from this seed.
    world.random().seed(seed);
    SceneObject& torch = world.create_object("Torch");
    Light& light = torch.add_component<Light>();
    // Created by its scene name through the registry, so one helper serves both behaviours. The
    // Light is already on the object by then.
    auto& script = static_cast<Script&>(torch.attach(TypeRegistry::global().find(type)->create()));
    (void)script;
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        world.step(frame_s);
        out.push_back(light.intensity);
    }
    return out;
}

TEST_F(SceneryTest, FlickerStaysWithinItsBoundsAndRepeatsForASeed) {
    for (const char* type : {"SoftFlicker", "TorchLight"}) {
        SCOPED_TRACE(type);
        const auto a = flicker(42, type, 600), b = flicker(42, type, 600), c = flicker(43, type, 600);
        EXPECT_EQ(a, b) << "the same seed, the same intensities";
        EXPECT_NE(a, c);
        // lo and hi start outside the expected range on the far sides, so the first sample
        // replaces both. jump keeps the largest change between two neighbouring frames.
        float lo = 1, hi = 0, jump = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            lo = std::min(lo, a[i]);
            hi = std::max(hi, a[i]);
            if (i > 0) jump = std::max(jump, std::abs(a[i] - a[i - 1]));
        }
        EXPECT_GE(lo, 0.25f);
        EXPECT_LE(hi, 0.5f);
        EXPECT_GT(hi - lo, 0.05f) << "it flickers";
        EXPECT_LT(jump, 0.02f) << "smoothly";
    }
}

TEST_F(SceneryTest, TorchFlickersFasterThanSoftLight) {
    // The same noise, read 5/3 as fast: the total swing over ten seconds is larger.
    auto swing = [](const std::vector<float>& v) {
        // Adds up every change between frames. Both lights stay within the same bounds, so a
        // larger sum means more swings and not wider ones.
        float s = 0;
        for (size_t i = 1; i < v.size(); ++i) s += std::abs(v[i] - v[i - 1]);
        return s;
    };
    EXPECT_GT(swing(flicker(5, "TorchLight", 600)), swing(flicker(5, "SoftFlicker", 600)));
}

TEST_F(SceneryTest, FlickerWithoutALightDoesNothing) {
    load(R"({"name": "Torch", "components": [{"type": "TorchLight"}]})");
    run(1);
    // Even with no Light to drive, random must hold a value in its range, from 0 up to but not
    // including 65535.
    EXPECT_GE(at<TorchLight>("/Torch").random, 0);
    EXPECT_LT(at<TorchLight>("/Torch").random, 65535);
}

TEST_F(SceneryTest, WaterPansItsOwnTextureWithTime) {
    load(R"({"name": "Materials", "children": [{"name": "Water", "components": [{"type": "Material", "main_texture": "water"}]}]},
            {"name": "Lake", "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "/Materials/Water"},
                                            {"type": "TexturePan", "scrollSpeed": 0.5}]},
            {"name": "Pond", "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "/Materials/Water"}]})");
    run(2);
    // Taken from the world's clock instead of worked out from the frames, so that the exact
    // comparison below uses the accumulated time.
    const float t = static_cast<float>(world.clock().now());
    const Vec2 lake = at<MeshRenderer>("/Lake").texture_offset("_MainTex");
    EXPECT_FLOAT_EQ(lake.x, 0);
    EXPECT_FLOAT_EQ(lake.y, t * 0.5f);
    // Pond shares the material with Lake, so an offset written to the material would show up here
    // as well.
    EXPECT_EQ(at<MeshRenderer>("/Pond").texture_offset("_MainTex"), (Vec2{0, 0})) << "a renderer's own offset";
}

TEST_F(SceneryTest, GuideSpheresAreYellowAndRed) {
    load(R"({"name": "A", "position": [1, 2, 3], "components": [{"type": "DrawGizmos"}, {"type": "DrawGizmosRed"}]})");
    // The guide is returned as data, so its colour, centre and radius can be checked without
    // drawing. Both components sit on one object and must not mix their colours.
    EXPECT_EQ(at<DrawGizmos>("/A").guide().colour, Color::yellow());
    EXPECT_EQ(at<DrawGizmosRed>("/A").guide().colour, Color::red());
    EXPECT_EQ(at<DrawGizmos>("/A").guide().centre, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(at<DrawGizmosRed>("/A").guide().radius, 1);
}

TEST_F(SceneryTest, AnObjectInBothListsEndsOff) {
    // Both is authored off and is in either list. It ends off only if the enabling comes first and
    // the disabling second; the other order would leave it on.
    load(R"({"name": "Night", "active": false}, {"name": "Day"}, {"name": "Both", "active": false},
            {"name": "Switch", "components": [{"type": "EnableDisableGos", "EnableGos": ["/Night", "/Both"],
                                               "DisableGos": ["/Day", "/Both"]}]},
            {"name": "Props", "active": false},
            {"name": "Opener", "components": [{"type": "Onenble", "AllGameObject": "/Props"}]})");
    EXPECT_TRUE(active("/Night"));
    EXPECT_FALSE(active("/Day"));
    EXPECT_FALSE(active("/Both"));
    EXPECT_TRUE(active("/Props"));
}

TEST_F(SceneryTest, MarkerGlidesToItsOwnDestinationWhenTheStoredEnvironmentIsUnknown) {
    // Stored before the load, since the marker picks its destination as it starts. No object in
    // this scene answers to 7, so the marker falls back on /Far.
    prefs.set_int("LastEnviernment", 7);
    load(R"({"name": "Far", "position": [10, 0, 0]},
            {"name": "Near", "position": [0, 0, 4]},
            {"name": "Line", "tag": "Line1", "components": [{"type": "CanvasGroup"}]},
            {"name": "Marker", "components": [{"type": "SetMover", "destination": "/Far"}]})");
    auto& mover = at<SetMover>("/Marker");
    EXPECT_TRUE(mover.IsMoving);
    EXPECT_FLOAT_EQ(at<CanvasGroup>("/Line").alpha(), 0);
    run(2);
    EXPECT_NEAR(of("/Marker").position().x, 10, 0.1f);
    // Sets off again towards another object, from where the first glide left the marker.
    mover.MoveItBaiby(world.find_path("/Near"));
    EXPECT_FLOAT_EQ(at<CanvasGroup>("/Line").alpha(), 1) << "the line shows as it sets off";
    run(2);
    expect_near(of("/Marker").position(), {0, 0, 4}, 0.1f);
}

TEST_F(SceneryTest, MarkerLineHidesAtTheNextExpiryOfItsCountdown) {
    load(R"({"name": "Line", "tag": "Line1", "components": [{"type": "CanvasGroup"}]},
            {"name": "Marker", "components": [{"type": "SetMover"}]})");
    auto& mover = at<SetMover>("/Marker");
    // The countdown starts with the scene and MoveItBaiby does not restart it. After the load, 2 s
    // and 0.9 s it stands at about 2.92 s, so the line still shows; 0.3 s more passes the 3 s
    // mark.
    run(2);  // 2 s into the first 3 s
    // A null destination is accepted and the line shows all the same.
    mover.MoveItBaiby(nullptr);
    run(0.9f);
    EXPECT_FLOAT_EQ(at<CanvasGroup>("/Line").alpha(), 1);
    run(0.3f);
    EXPECT_FLOAT_EQ(at<CanvasGroup>("/Line").alpha(), 0) << "hidden a second after, not three";
    // On expiry the countdown goes back to 3 and runs on, so about 0.22 s later it reads near
    // 2.78.
    EXPECT_NEAR(mover.currenttime, 3, 0.3f);
}

}  // namespace
