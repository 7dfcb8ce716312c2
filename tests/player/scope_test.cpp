/*
 * Tests the sniper's scope overlay and the knob that changes the rifle's zoom. The first group
 * loads a small hunt around the player, toggles the zoom with the z key and checks which pictures,
 * arms, effects and lights are switched, also during a reload and when dinosaurs are gone. The
 * second group sends drags straight to the knob and reads the result from the rifle's zoom_fov and
 * the knob's own turn. Both groups extend the scene through the rifle_extra and extra options, and
 * their paths must match the names written in those texts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerFixture.h"
#include "engine/media/AmbientLight.h"
#include "engine/media/ColourCorrection.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/DragRouter.h"
#include "game/hunt/InfraredLook.h"

using namespace fh;
using namespace fh::test;

namespace {

// A dinosaur's two looks, as the scope overlay switches them.
class LookRecorder : public Script, public InfraredLook {
    FH_COMPONENT(LookRecorder)
public:
    // Both the ops and the interface overrides below end in these two counters, so a look switch
    // is counted whichever way it is called.
    int original = 0, infrared = 0;
    void OrignalImage() { ++original; }
    void DinoInfraredImage() { ++infrared; }
    void show_infrared() override { DinoInfraredImage(); }
    void show_original() override { OrignalImage(); }
};

const TypeInfo& LookRecorder::static_type() {
    return define_type<LookRecorder>("LookRecorder", [](auto& t) {
        t.template base<Script>();
        // The string has to match the method's spelling, since calls by name go through it.
        t.op("OrignalImage", &LookRecorder::OrignalImage);
        t.op("DinoInfraredImage", &LookRecorder::DinoInfraredImage);
    });
}

// The hunt around a sniper: one stage (infrared or not) with two dinosaurs, the hunt
// controller, the infrared effect on the object tagged "weapon", the scene's ambient
// light, the scope pictures and the arms.
std::string hunt_objects(bool infrared) {
    // Starts with a comma, as PlayerOptions::extra requires. The stage and both pictures begin
    // inactive, the effect disabled and the light white, so a later change in them comes from the
    // test or from the code it drives.
    return std::string(R"(,
      {"name": "Levels", "components": [{"type": "LevelManager", "LevelToActive": ["/Levels/Stage1"]}],
       "children": [{"name": "Stage1", "active": false, "components": [{"type": "LevelHandler", "Infrared": )") +
           (infrared ? "true" : "false") + R"(, "AnimalAttackingAI": ["/Dino1", "/Dino2"]}]}]},
      {"name": "Controller", "components": [{"type": "GameManager"}]},
      {"name": "WeaponView", "tag": "weapon", "components": [{"type": "ColourCorrection", "enabled": false}]},
      {"name": "SceneSettings", "components": [{"type": "AmbientLight", "colour": [1, 1, 1, 1]}]},
      {"name": "Dino1", "components": [{"type": "LookRecorder"}]},
      {"name": "Dino2", "components": [{"type": "LookRecorder"}]},
      {"name": "GunMesh", "components": [{"type": "MeshRenderer"}]},
      {"name": "ArmLeft"}, {"name": "ArmRight"}, {"name": "Arms2Right"}, {"name": "AmmoCounter"},
      {"name": "ScopeImage", "active": false}, {"name": "InfraredPicture", "active": false},
      {"name": "Muzzle", "position": [0, 1.6, 1]})";
}

// A component for the rifle, passed as rifle_extra. Its references name objects from hunt_objects,
// so the two texts have to be loaded together. GunMesh#MeshRenderer picks a component on an object
// rather than the object itself.
const char* overlay = R"(, {"type": "ScopeOverlay", "Sniper1": ["/GunMesh#MeshRenderer"], "sniperimage1": "/ScopeImage",
    "InfraredImage": "/InfraredPicture", "gos": ["/AmmoCounter"], "armes": "/ArmRight", "armesleft": "/ArmLeft",
    "armes2Right": "/Arms2Right", "Bullet": "Bullet", "Bullet_Emitter": "/Muzzle", "Bullet_Forward_Force": 100})";

struct ScopeTest : PlayerTest {
    // The type and the template must be known before load_hunt, whose scene text names both. The
    // bullet has a mass of 1 and no gravity, so its speed after launch follows from the force
    // alone.
    ScopeTest() {
        TypeRegistry::global().add<LookRecorder>();
        lib.add_template_text("Bullet", R"({"name": "Bullet", "components": [{"type": "SphereCollider", "radius": 0.05},
            {"type": "RigidBody", "mass": 1, "gravity": false}]})");
    }
    void load_hunt(bool infrared) {
        // The tests rely on zoom_mode 1 keeping the zoom after the key is let go, so that one tap
        // enters it and the next one leaves it.
        load({.sights = {{"zoom_mode", "1"}}, .rifle_extra = overlay, .extra = hunt_objects(infrared)});
    }
    bool shown(const char* path) { return world.find_path(path)->active_self(); }
    bool gun_drawn() { return at<MeshRenderer>("/GunMesh").enabled(); }
    bool effect_on() { return at<ColourCorrection>("/WeaponView").enabled(); }
    Color ambient() { return at<AmbientLight>("/SceneSettings").colour; }
    LookRecorder& dino(int n) { return at<LookRecorder>("/Dino" + std::to_string(n)); }
    ScopeOverlay& gun() { return at<ScopeOverlay>("/Player/Look/Camera/Pivot/Weapons/Rifle"); }
    // One frame with the key down and one with it up, so that the next call counts as a new press.
    void toggle_zoom() {
        hold("z");
        step();
        release("z");
        step();
    }
    // The infrared button's work, as the hunt controller does it.
    void infrared_view_on() {
        // The dinosaurs' looks are not switched here, so an infrared count seen later must come
        // from the overlay.
        GameManager::instance->InfraredOn = true;
        at<ColourCorrection>("/WeaponView").set_enabled(true);
        AmbientLight::set_scene_colour(world, Color::black());
    }
};

TEST_F(ScopeTest, ZoomOnANormalStageShowsTheScopeButNeverTheInfraredPicture) {
    load_hunt(false);
    EXPECT_EQ(ScopeOverlay::instance.get(), &gun());
    // One tap has to hide the gun, the arms and the counter together and show the scope; the
    // second tap has to undo all of it.
    toggle_zoom();
    EXPECT_TRUE(gun().isZoomed);
    EXPECT_FALSE(gun_drawn());
    EXPECT_FALSE(shown("/ArmLeft"));
    EXPECT_FALSE(shown("/ArmRight"));
    EXPECT_FALSE(shown("/Arms2Right"));
    EXPECT_FALSE(shown("/AmmoCounter"));
    EXPECT_TRUE(shown("/ScopeImage"));
    EXPECT_FALSE(shown("/InfraredPicture"));
    toggle_zoom();
    EXPECT_FALSE(gun().isZoomed);
    EXPECT_TRUE(gun_drawn());
    EXPECT_TRUE(shown("/ArmLeft"));
    EXPECT_TRUE(shown("/AmmoCounter"));
    EXPECT_FALSE(shown("/ScopeImage"));
    EXPECT_EQ(dino(1).original, 0) << "a normal stage leaves the looks alone";
}

TEST_F(ScopeTest, LeavingTheZoomOnAnInfraredStageTurnsTheViewOff) {
    load_hunt(true);
    toggle_zoom();
    EXPECT_TRUE(shown("/InfraredPicture"));
    // The view is switched on after zooming in, so that leaving the zoom has the flag, the effect
    // and the light to undo.
    infrared_view_on();
    world.find_path("/Dino2")->set_active(false);  // a dead one, put away
    toggle_zoom();
    EXPECT_FALSE(GameManager::instance->InfraredOn);
    EXPECT_FALSE(effect_on());
    EXPECT_EQ(ambient(), Color::white());
    EXPECT_EQ(dino(1).original, 1);
    EXPECT_EQ(at<LookRecorder>("/Dino2").original, 0) << "inactive dinosaurs are skipped";
    EXPECT_FALSE(shown("/InfraredPicture"));
}

TEST_F(ScopeTest, TheLightComesBackEvenWhenNoDinosaurIsLeft) {
    load_hunt(true);
    toggle_zoom();
    infrared_view_on();
    // destroy_now removes them at once, so the stage's list refers to objects that no longer
    // exist. Restoring the light must not depend on finding a dinosaur in that list.
    world.destroy_now(*world.find_path("/Dino1"));
    world.destroy_now(*world.find_path("/Dino2"));
    toggle_zoom();
    EXPECT_EQ(ambient(), Color::white());
    EXPECT_FALSE(effect_on());
}

TEST_F(ScopeTest, OnlyTheSniperNumbersUseTheOverlay) {
    // The other tests run with 1. Neither 0 nor 5 may bring up the overlay.
    for (int first : {0, 5}) {
        SCOPED_TRACE(first);
        load_hunt(true);
        // Changed only after the load, so the rifle is still in hand and the plain zoom works, as
        // the ASSERT below confirms; only the number the overlay goes by is different.
        at<WeaponSet>("/Player/Look/Camera/Pivot/Weapons").first_weapon = first;
        toggle_zoom();
        ASSERT_TRUE(player().zoomed);
        EXPECT_FALSE(gun().isZoomed);
        EXPECT_TRUE(gun_drawn());
        EXPECT_TRUE(shown("/ArmLeft"));
        EXPECT_FALSE(shown("/ScopeImage"));
        EXPECT_FALSE(shown("/InfraredPicture"));
    }
}

TEST_F(ScopeTest, AZoomedReloadTakesTheOverlayDownAndPutsItBack) {
    load_hunt(true);
    // Two rounds of five leave the clip room for a reload.
    rifle().rounds_in_clip = 2;
    toggle_zoom();
    infrared_view_on();
    world.find_path("/Player/Look/Camera/Pivot/Weapons/Rifle")->call("Reload");
    step();
    EXPECT_TRUE(gun_drawn()) << "the overlay is down for the reload";
    EXPECT_FALSE(shown("/ScopeImage"));
    EXPECT_TRUE(gun().isZoomed) << "and comes back by the reload, not the frame work";
    EXPECT_FALSE(effect_on());
    EXPECT_EQ(ambient(), Color::white());
    // The effect and the light go off while this flag stays set. It is what tells a view put aside
    // for the reload from one that was left for good, which clears the flag.
    EXPECT_TRUE(GameManager::instance->InfraredOn) << "kept for afterwards";
    EXPECT_EQ(dino(1).original, 1);
    // The reload takes 1 s. With the frame above, this is about 0.52 s in, and the further 0.6 s
    // bring it to about 1.12 s, just past the end.
    run(0.5f);
    EXPECT_TRUE(gun_drawn()) << "still reloading";
    run(0.6f);
    EXPECT_FALSE(gun_drawn());
    EXPECT_TRUE(shown("/ScopeImage"));
    EXPECT_TRUE(effect_on());
    EXPECT_EQ(ambient(), Color::black());
    // One switch for each dinosaur, made when the overlay came back.
    EXPECT_EQ(dino(1).infrared, 1);
    EXPECT_EQ(dino(2).infrared, 1);
}

TEST_F(ScopeTest, BulletFireLaunchesAVisibleBulletThatGoesAfterTenSeconds) {
    load_hunt(false);
    // The bullet exists as soon as the call returns, so its start pose is checked before any frame
    // moves it. It begins at the Muzzle, at z = 1.
    world.find_path("/Player/Look/Camera/Pivot/Weapons/Rifle")->call("BulletFire");
    SceneObject* bullet = world.find_by_name("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_NEAR(bullet->transform().position().z, 1, 1e-4f);
    EXPECT_NEAR(angle_between(bullet->transform().rotation(), Quat::euler({-90, 0, 0})), 0, 0.01f);
    run(0.1f);
    Vec3 v = bullet->get_component<RigidBody>()->velocity();
    // The force acts for a single physics step and not on each one: 100 × 0.02 / 1 gives 2 m/s,
    // even though 0.1 s holds several steps.
    EXPECT_NEAR(v.z, 100 * 0.02f, 0.05f) << "100 N on 1 kg over one 20 ms step, along the gun";
    EXPECT_NEAR(v.x, 0, 1e-3f);
    // 9.9 s after the launch it must still be there; 0.2 s later, at 10.1 s, it must be gone.
    run(9.8f);
    EXPECT_NE(world.find_by_name("Bullet"), nullptr);
    run(0.2f);
    EXPECT_EQ(world.find_by_name("Bullet"), nullptr);
}

// ---- the scope knob ----

const char* knob = R"(, {"name": "Canvas", "children": [{"name": "Knob", "position": [600, 200, 0],
    "components": [{"type": "Image"}, {"type": "ScopeZoomHandler", "RotateSpeed": 60, "MaxPositive": 0.05,
                   "MaxNegative": -0.05, "img_parent": "/Canvas"}]}]})";

// Loads the knob with the standard player, whose rifle supplies the zoom_fov being changed, and
// plays the pointer through its own DragRouter.
struct KnobTest : PlayerTest {
    void load_knob(bool test_keys = false, const std::string& more_fields = "") {
        std::string k = knob;
        // A replace of length 0 is an insertion, so the new fields go in front of RotateSpeed and
        // must end in a comma and a space. The position is searched again for the next insertion
        // because this one has moved it.
        if (test_keys) k.replace(k.find("\"RotateSpeed\""), 0, "\"IsZoomTest\": true, ");
        k.replace(k.find("\"RotateSpeed\""), 0, more_fields);
        load({.extra = k});
    }
    ScopeZoomHandler& handler() { return *ScopeZoomHandler::Instance; }
    float fov() { return rifle().zoom_fov; }
    DragRouter drags;
    // Only the height changes, x stays at 600. A move is handled at once with no frame in between,
    // so ten calls in a row are ten knob steps.
    void drag_to(float y) { ASSERT_EQ(drags.move({600, y}), ""); }
};

TEST_F(KnobTest, ThePivotSitsAtTheScreenCentreUnderTheParent) {
    load_knob();
    // The handler creates this pivot at its start and hangs the knob under it, so the knob's path
    // changes from /Canvas/Knob to /Canvas/ScopeCenter/Knob.
    SceneObject* pivot = world.find_path("/Canvas/ScopeCenter");
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(handler().scopeCenter.get(), pivot);
    // Half of a 1280 by 720 screen.
    EXPECT_EQ(pivot->transform().position(), (Vec3{640, 360, 0}));
    SceneObject* knob_object = world.find_path("/Canvas/ScopeCenter/Knob");
    ASSERT_NE(knob_object, nullptr);
    // Hanging the knob under the pivot must keep its place on the screen, so its world position is
    // what is compared.
    EXPECT_EQ(knob_object->transform().position(), (Vec3{600, 200, 0})) << "where it was authored";
    EXPECT_EQ(handler().Img_ZoomRotate.get(), knob_object);
}

TEST_F(KnobTest, DraggingUpZoomsInUntilTheKnobsLimit) {
    load_knob();
    ASSERT_EQ(drags.begin(*world.find_path("/Canvas/ScopeCenter/Knob"), {600, 100}), "");
    // One degree a step (60 °/s × 1/60 s): z = sin(0.5° × steps) passes 0.05 at the sixth.
    for (int i = 1; i <= 10; ++i) drag_to(100.0f + 10 * i);
    // Five steps give sin 2.5°, about 0.044, still under the limit; the sixth gives sin 3°, about
    // 0.052. The remaining four moves are ignored, so the zoom stops at 17.
    EXPECT_FLOAT_EQ(fov(), 20 - 6 * 0.5f);
    EXPECT_GE(handler().knob_turn(), 0.05f);
    drag_to(300);
    EXPECT_FLOAT_EQ(fov(), 17) << "at the limit an upward drag changes nothing";
    // The limit blocks one direction only, so a step back from 17 gives 17.5.
    drag_to(50);
    EXPECT_FLOAT_EQ(fov(), 17.5f) << "downward still turns it back";
}

TEST_F(KnobTest, TheDirectionIsJudgedAgainstAReferenceThatTrailsByHalfASecond) {
    load_knob();
    ASSERT_EQ(drags.begin(*world.find_path("/Canvas/ScopeCenter/Knob"), {600, 100}), "");
    // 150 is above the start at 100, so the first step zooms in, from 20 to 19.5.
    drag_to(150);
    EXPECT_FLOAT_EQ(fov(), 19.5f);
    run(0.3f);
    drag_to(120);
    EXPECT_FLOAT_EQ(fov(), 19) << "lower than before but above the reference of 0.3 s ago: still in";
    run(0.6f);  // the reference catches up with 120
    // The reference is now 120. 110 and then 115 both lie below it and zoom out, although the
    // second move goes up; 125 lies above it and zooms in.
    drag_to(110);
    EXPECT_FLOAT_EQ(fov(), 19.5f);
    drag_to(115);
    EXPECT_FLOAT_EQ(fov(), 20) << "moving back up keeps zooming out below the reference";
    drag_to(125);
    EXPECT_FLOAT_EQ(fov(), 19.5f) << "above it: in again";
    ASSERT_EQ(drags.end({600, 125}), "");
    EXPECT_FLOAT_EQ(handler().DragCurrentPosition.y, 125);
}

TEST_F(KnobTest, TheZoomNarrowsNoFurtherThanTheMinimumAndEachStepTurnsAlikeAtAnyFrameRate) {
    // A step scaled by the real frame time would turn 3° at 1/20 s. Both rounds have to give 1°,
    // so the amount a drag zooms does not depend on the frame rate.
    for (float dt : {1.0f / 60, 1.0f / 20}) {
        SCOPED_TRACE(dt);
        load_knob(false, R"("MinZoomFov": 18.5, )");
        world.step(dt);  // the frame time the drags below come after
        ASSERT_EQ(drags.begin(*world.find_path("/Canvas/ScopeCenter/Knob"), {600, 100}), "");
        drag_to(110);
        const float one_step = handler().knob_turn();
        EXPECT_NEAR(one_step, std::sin(0.5f * 3.14159265f / 180), 1e-5f) << "one degree a step (60 °/s × 1/60 s)";
        // 20 goes to 19.5, 19 and 18.5 and the other moves do nothing. The knob has then turned 3°
        // in all, half of which is the 1.5° below; turning on without zooming would put the two
        // out of step.
        for (int i = 2; i <= 10; ++i) drag_to(100.0f + 10 * i);
        EXPECT_FLOAT_EQ(fov(), 18.5f) << "three steps from 20, then no further";
        EXPECT_NEAR(handler().knob_turn(), std::sin(1.5f * 3.14159265f / 180), 1e-5f) << "the knob stops with the zoom";
        drag_to(20);
        EXPECT_FLOAT_EQ(fov(), 19) << "zooming out still turns it back";
        ASSERT_EQ(drags.end({600, 20}), "");
    }
}

TEST_F(KnobTest, AMinimumThatIsNoZoomIsRefusedWhereItIsAuthored) {
    for (const char* minimum : {"0", "-2"}) {
        // Inserted by hand and given to prepare_scene_text directly, because load would turn the
        // expected refusal into a test failure.
        std::string k = knob;
        k.replace(k.find("\"RotateSpeed\""), 0, std::string("\"MinZoomFov\": ") + minimum + ", ");
        std::vector<std::string> errors;
        EXPECT_FALSE(lib.prepare_scene_text(player_scene({.extra = k}), "test.json", errors)) << minimum;
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find("MinZoomFov"), std::string::npos) << errors.front();
        // The scene is never started here, so the message names the knob by its authored path,
        // without ScopeCenter.
        EXPECT_NE(errors.front().find("/Canvas/Knob"), std::string::npos) << errors.front();
    }
}

TEST_F(KnobTest, TestKeysZoomWhileHeld) {
    load_knob(true);
    hold("u");
    // The keys need no drag: each frame with the key down is one step, so three frames take 20 to
    // 18.5.
    step(3);
    EXPECT_FLOAT_EQ(fov(), 18.5f);
    EXPECT_TRUE(log.contains("ZoomedIn"));
    release("u");
    hold("j");
    step(5);
    // Five steps out end at 21, wider than the start. The knob is then two steps past its middle,
    // about -0.017, well inside its limit of -0.05.
    EXPECT_FLOAT_EQ(fov(), 18.5f + 5 * 0.5f) << "u lets go in the frame j goes down";
    EXPECT_TRUE(log.contains("ZoomedOut"));
}

}  // namespace
