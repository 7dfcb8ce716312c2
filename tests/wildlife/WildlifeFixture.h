/*
 * Builds hunt scenes as JSON text, runs them in a world made afresh for each test, and gives tests
 * short calls to step time, move objects, fire shots and read results. A test joins place() and
 * point() strings, passes them through hunt_scene() and hands the text to load(), which registers
 * it, loads it and runs one frame. The lookups, agent helpers and shots need that load to have
 * happened. Shots go through one shared gun straight into the hit test, and what they cause is
 * read from components, the GameManager statics and popups(). Those statics are the state that
 * crosses from test to test, so the constructor resets them.
 */
#pragma once
// A small hunt scene for the animals: the real hunt controller, stage manager with eight
// stage handlers, player and hit banners, and animal templates (dinosaur, beast, survival
// and non-target animal) placed where a test wants them. There is physics but no
// navigation mesh: agents keep the destination and speed they are given and stay where
// the test puts them, so every distance is exact.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/MediaTypes.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiTypes.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/HuntTypes.h"
#include "game/hunt/LevelHandler.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerTypes.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/AttackingBeastAI.h"
#include "game/wildlife/OtherAnimalAI.h"
#include "game/wildlife/SurvivalAI.h"
#include "game/wildlife/ShotDispatch.h"
#include "game/wildlife/WildlifeTypes.h"
#include "shooter/ShooterHooks.h"
#include "shooter/ShooterTypes.h"
#include "shooter/ShotRay.h"
#include "shooter/Weapon.h"

namespace fh::test {

// What the stages ask for. hunt_scene() writes the same numbers into all eight, so the stage a
// test loads makes no difference to them. Passing {} asks for no particular shot kind and leaves
// 40 as the cash for a loss.
struct StageSpec {
    StageSpec(int body_kills = 0, int head_kills = 0, int lung_kills = 0, int failed_cash = 40)
        : body(body_kills), head(head_kills), lung(lung_kills), failed(failed_cash) {}
    int body, head, lung;  // shot kinds required
    int failed;            // cash for a loss
    // Pasted as it stands into a JSON array, so it must be comma-separated objects named "1" to
    // "4": each stage's AnimalSelection points at /Wave/1 to /Wave/4.
    std::string wave;      // the second wave's four objects; "" = plain hidden ones
};

// Each test gets its own instance, so the world, preferences, content library and log start new.
// Derived fixtures add scene pieces and checks of their own.
struct WildlifeTest : testing::Test {
    static constexpr float dt = 0.02f;  // one physics step a frame

    WildlifeTest() {
        // The templates and scenes name components by type strings, so the types are registered
        // before any of that text is added. This runs again for every test in the process.
        register_ui_types();
        register_media_types();
        register_physics_types();
        register_nav_types();
        register_shooter_types();
        register_hunt_types();
        register_player_types();
        register_wildlife_types();
        // Without the reset, a kill in one test would leave GameManager::OneDeath and the shot
        // counts set for the next, and its animals would start out alarmed.
        TypeRegistry::global().reset_statics();  // statics outlive each test's scene set
        world.set_prefs(&prefs);
        lib.attach(world);
        // The hooks get the game's dispatch before they join the world. The media, physics and
        // navigation systems take the world in their constructors; the hooks do not, so they are
        // added by hand.
        ShotDispatch::install(hooks);
        world.add_system(&hooks);
        add_templates(lib);
    }

    // In these texts "~" is the object that carries the component, "~/Head" is a child of it, and
    // a path with a leading slash starts at the scene's root. Plain names such as "Blood" and
    // "Popup" refer to other templates in this library.
    static void add_templates(ContentLibrary& lib) {
        lib.add_template_text("Blood", R"({"name": "Blood"})");
        // The animals use this one template for both the shot text and the score text, so a kill
        // leaves two objects named "Popup" that differ in text and colour.
        lib.add_template_text("Popup", R"({"name": "Popup", "components": [{"type": "Text3D"}, {"type": "ScoreText"}]})");
        lib.add_template_text("Raptor", raptor());
        lib.add_template_text("Cross", R"({"name": "Cross", "components": [{"type": "ScreenTexture"}]})");
        // The body box spans y -0.5 to 0.5 and z -1 to 1, the head y 0.25 to 0.75 and z 1.15 to
        // 1.65. A ray at y 0.6 therefore clears the body and meets the head, while one at y 0
        // meets the body alone. The tags tell the zones apart. Gravity is off because the scene
        // has no floor to hold the animal up.
        lib.add_template_text("Beast", R"({"name": "Beast", "tag": "AttackBodyBeast", "components": [
            {"type": "BoxCollider", "size": [1, 1, 2]},
            {"type": "RigidBody", "gravity": false},
            {"type": "NavAgent"},
            {"type": "Animator", "parameters": ["int State = 0", "bool attack", "bool die"]},
            {"type": "ClipPlayer", "clips": ["Attack:1:loop", "Death:2", "Idle2:1:loop"]},
            {"type": "AudioSource"},
            {"type": "AttackingBeastAI", "agent": "~", "Anim": "~", "Audio": "~", "HeadCollider": "~/Head",
             "BloodFX": "Blood", "ShotText": "Popup", "ScoreText": "Popup", "_GameManager": "/Hunt",
             "AnimalCam": "~/Cam", "DeathSound": "Howl:2", "AttackSound": "Snarl:1", "IdleSound": "Pant:2",
             "WayPoints": ["/Points/A"]}],
          "children": [
            {"name": "Head", "tag": "AttackHeadBeast", "position": [0, 0.5, 1.4],
             "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
            {"name": "Cam", "components": [{"type": "Camera", "enabled": false}]}]})");
        // Same boxes as the beast but with its own tags. No WayPoints are given here, so a scene
        // with a deer has to supply points W1, W2 and so on under /Points.
        lib.add_template_text("Deer", R"({"name": "Deer", "tag": "Body", "components": [
            {"type": "BoxCollider", "size": [1, 1, 2]},
            {"type": "RigidBody", "gravity": false},
            {"type": "NavAgent"},
            {"type": "ClipPlayer", "clips": ["Walk:1:loop", "Run:1:loop", "Idle1:1:loop", "Idle2:1:loop", "Death:2"]},
            {"type": "AudioSource"},
            {"type": "SurvivalAI", "agent": "~", "Anim": "~", "Audio": "~", "HeadCollider": "~/Head",
             "BloodFX": "Blood", "ShotText": "Popup", "ScoreText": "Popup", "DeathSound": "Bleat:1",
             "RunSound": "Hooves:1"}],
          "children": [
            {"name": "Head", "tag": "Head", "position": [0, 0.5, 1.4],
             "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]})");
        // One box and no head child: a non-target animal has a single zone, so where it is hit
        // makes no difference. Its patrol points are P1 to P7 under /Points.
        lib.add_template_text("Cow", R"({"name": "Cow", "tag": "OtherAnimal", "components": [
            {"type": "BoxCollider", "size": [1, 1, 2]},
            {"type": "RigidBody", "gravity": false},
            {"type": "NavAgent"},
            {"type": "ClipPlayer", "clips": ["Walk:1:loop", "Run:1:loop", "Idle1:1:loop", "Idle2:1:loop", "Death:2"]},
            {"type": "AudioSource"},
            {"type": "OtherAnimalAI", "agent": "~", "Anim": "~", "Audio": "~", "BloodFX": "Blood",
             "ShotText": "Popup", "ScoreText": "Popup", "DeathSound": "Moo:1"}]})");
    }

    // The dinosaur: body box tagged "AttackBody" on the root, a head two levels down, a
    // lung zone under the body, a floating bar, a minimap marker and a bite every second
    // after the first half second.
    static std::string raptor(const std::string& extra_components = "", const std::string& extra_children = "") {
        // Both arguments are pasted straight after the last component and the last child, so a
        // non-empty one must begin with a comma. The head ends up at (0, 1.2, 2.2), the sum of the
        // neck's and its own offset, and spans y 0.7 to 1.7. The body spans y -1 to 1 and the lung
        // zone y -1.75 to -1.25, which leaves a gap of 0.25 between them, so a level shot at y
        // -1.5 meets the lung zone alone.
        return R"({"name": "Raptor", "tag": "AttackBody", "components": [
            {"type": "BoxCollider", "size": [1, 2, 3]},
            {"type": "RigidBody", "gravity": false},
            {"type": "NavAgent"},
            {"type": "Animator", "parameters": ["int State = 0", "bool attack", "bool die"]},
            {"type": "AudioSource"},
            {"type": "MinimapMarker", "icon": "dino"},
            {"type": "AttackingAI", "agent": "~", "Audio": "~", "MainCam": "/Player", "HeadCollider": "~/Neck/Head",
             "BloodFX": "Blood", "canvas": "~/Canvas", "HealthImage": "~/Canvas/Fill", "InfraredImage": "~/Body", "health": 100,
             "DinoDistance": 10, "DeathSound": "DinoDeath:2", "Attacksound": "DinoBite:1", "IdleSound": "DinoBreath:3",
             "WayPoints": ["/Points/A"]},
            {"type": "AnimationCue", "first_s": 0.5, "interval_s": 1})" +
               extra_components + R"(],
          "children": [
            {"name": "Neck", "position": [0, 1, 1], "children": [
              {"name": "Head", "tag": "AttackHead", "position": [0, 0.2, 1.2],
               "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]},
            {"name": "Lung", "tag": "LungShot", "position": [0, -1.5, 0],
             "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
            {"name": "Canvas", "active": false, "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
            {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "model": "raptor"}]})" +
               extra_children + "]}";
    }

    // Named points under /Points, e.g. points("A", {0, 0, 30}) + points("W1", ...).
    static std::string point(const std::string& name, Vec3 at) {
        // Gives one object without a comma; a caller that wants several puts "," between them.
        return R"({"name": ")" + name + R"(", "position": [)" + num(at.x) + ", " + num(at.y) + ", " + num(at.z) +
               "]}";
    }
    // A template placed in the scene.
    static std::string place(const std::string& templ, const std::string& name, Vec3 at,
                             const std::string& overrides = "") {
        // The overrides are the inside of a JSON object, without its braces, with keys such as
        // "#SurvivalAI.WayPoints". When they are empty the key is left out altogether.
        return R"({"template": ")" + templ + R"(", "name": ")" + name + R"(", "position": [)" + num(at.x) + ", " +
               num(at.y) + ", " + num(at.z) + "]" + (overrides.empty() ? "" : R"(, "overrides": {)" + overrides + "}") +
               "}";
    }
    static std::string num(float f) { return format_float(f); }

    // The hunt: controller, stages (all eight as `stage` asks), player tagged MainCamera,
    // banners, a second wave of four hidden objects, then `objects` (animals, volumes)
    // and `points` (children of /Points).
    static std::string hunt_scene(const std::string& objects, const std::string& points, const StageSpec& s = {},
                                  Vec3 player_at = {0, 0, 500}) {
        // The player's default place, 500 out on z, is far beyond the distances of 30 and 40 at
        // which beasts and deer react, so a test has to bring the player closer to provoke them.
        std::string stages, refs;
        for (int i = 1; i <= 8; ++i) {
            // A comma goes before each entry but the first, in both lists at once, so the stage
            // objects and the references to them keep the same order and length.
            if (i > 1) stages += ",", refs += ",";
            stages += R"({"name": ")" + std::to_string(i) + R"(", "active": false, "components": [{"type": "LevelHandler",
                "NAnimlKill": 5, "BodyShotKill": )" + std::to_string(s.body) + R"(, "HeadShotKill": )" +
                      std::to_string(s.head) + R"(, "LungShotKill": )" + std::to_string(s.lung) +
                      R"(, "WinScore": 300, "FailedScore": )" + std::to_string(s.failed) +
                      R"(, "AnimalSelection": ["/Wave/1", "/Wave/2", "/Wave/3", "/Wave/4"]}]})";
            // For i = 3 this adds "~/3", which is found because the LevelManager sits on Stages,
            // the parent of the numbered objects.
            refs += "\"~/" + std::to_string(i) + "\"";
        }
        // Banners start hidden. Their names must match the /UI paths that the Hunt object below
        // uses.
        auto banner = [](const char* name) {
            return std::string(R"({"name": ")") + name +
                   R"(", "active": false, "components": [{"type": "SetActiveFalse"}], "children": [
                      {"name": "Label", "components": [{"type": "Text"}]}]})";
        };
        // Hunt points at objects listed after it, such as /UI/Health, so the order of the blocks
        // is free but the paths are not. The health bar starts full at 200. `points` may be empty;
        // `objects` gets its leading comma here, so callers pass it without one.
        return R"({"objects": [
          {"name": "Stages", "components": [{"type": "LevelManager", "LevelToActive": [)" +
               refs + R"(]}], "children": [)" + stages + R"(]},
          {"name": "Player", "tag": "MainCamera", "position": [)" +
               num(player_at.x) + ", " + num(player_at.y) + ", " + num(player_at.z) + R"(],
           "components": [{"type": "Camera"}, {"type": "FPSPlayer", "CrosshairGuiObj": "Cross"}]},
          {"name": "Hunt", "components": [{"type": "GameManager", "_FPSPlayer": "/Player", "HealthSlider": "/UI/Health",
             "bodyshottext": "/UI/BodyBanner", "Headshottext": "/UI/HeadBanner", "Lungshottext": "/UI/LungBanner",
             "GameOverPanel": "/UI/GameOver"}]},
          {"name": "UI", "children": [)" +
               banner("BodyBanner") + "," + banner("HeadBanner") + "," + banner("LungBanner") + R"(,
            {"name": "GameOver", "active": false},
            {"name": "Health", "components": [{"type": "Slider", "max": 200, "value": 200}]}]},
          {"name": "Wave", "children": [)" +
               (s.wave.empty() ? R"({"name": "1", "active": false}, {"name": "2", "active": false},
                                    {"name": "3", "active": false}, {"name": "4", "active": false})"
                               : s.wave) +
               R"(]},
          {"name": "Points", "children": [)" +
               points + R"(]})" + (objects.empty() ? "" : ",\n" + objects) + "]}";
    }

    // Loads a hunt scene on stage `stage` of the environment the scene's name gives.
    void load(const std::string& json, const std::string& scene = "Jungle", int stage = 1) {
        // Written before the load, so the stage is settled when the scene starts. Setting all
        // three keys lets a test change the scene name without caring which key belongs to it.
        prefs.set_int("ForestEnvLevel", stage);
        prefs.set_int("MountainEnvLevel", stage);
        prefs.set_int("IslandEnvLevel", stage);
        std::vector<std::string> errors;
        // A failed ASSERT leaves load() but not the test that called it. The test then goes on
        // without its scene, and its next lookup throws. Only the first error is printed.
        ASSERT_TRUE(lib.prepare_scene_text(json, scene + ".json", errors)) << (errors.empty() ? "" : errors[0]);
        lib.add_scene_text(scene, json);
        ASSERT_TRUE(world.load_scene_now(scene));
        // One frame has thus passed when load() returns. Tests that compare before and after take
        // their first reading after this point.
        world.step(dt);  // starts everything
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // The cast cuts off the fraction, so 0.5 is added to get the nearest whole frame: run(3.9) is
    // about 195 + 0.5, cut to 195 frames.
    void run(double seconds) { frames(static_cast<int>(seconds / dt + 0.5)); }

    // Throws rather than returning null, so a wrong path fails the test with the path in the
    // message. To check that something is gone, use world.find_path() and compare with nullptr.
    SceneObject& at(const std::string& path) {
        SceneObject* o = world.find_path(path);
        if (!o) throw std::runtime_error("nothing at " + path);
        return *o;
    }
    // The reference is good for as long as the object lives. Dead beasts and deer are removed
    // after about 5 s, so do not use one past that.
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).get_component<T>();
        if (!c) throw std::runtime_error("no such component at " + path);
        return *c;
    }
    // These three take a name, not a path, and look only at the top level of the scene.
    AttackingAI& dino(const std::string& name = "Dino") { return get<AttackingAI>("/" + name); }
    NavAgent& agent(const std::string& name = "Dino") { return get<NavAgent>("/" + name); }
    Animator& animator(const std::string& name = "Dino") { return get<Animator>("/" + name); }
    // Needs a loaded scene, since it goes straight through the static instance.
    GameManager& gm() { return *GameManager::instance; }
    FPSPlayer& player() { return get<FPSPlayer>("/Player"); }
    void move(const std::string& path, Vec3 to) { at(path).transform().set_position(to); }
    // An agent without a destination reads as (-1, -1, -1), so do not place a patrol point or the
    // player there.
    Vec3 destination(const std::string& name = "Dino") {
        auto d = agent(name).destination();
        return d ? *d : Vec3{-1, -1, -1};
    }

    // A shot through the framework's hit test, from `from` along `dir`, with the weapon's
    // damage; it pushes nothing.
    void shoot(Vec3 from, Vec3 dir, int damage = 40) {
        // Every field a shot depends on is set anew, so nothing carries over from the last one.
        // The hit is dealt with before the call returns; what an animal leaves to its frame update
        // shows after the next step.
        gun().damage = damage;
        gun().shot_origin = from;
        gun().look_direction = dir;
        fire_hit_ray(gun());
    }
    Weapon& gun() {
        if (!gun_) {  // (again after a scene load)
            SceneObject& o = world.create_object("Gun");
            // Done before the Weapon is added, so the component is never on an active object.
            o.set_active(false);  // the shot is fired by hand: no frame work of its own
            gun_ = &o.add_component<Weapon>();
            gun_->range = 1000;
            gun_->force = 0;  // animals stay where the test put them
        }
        return *gun_;
    }

    // Floating texts present now, as "text colour" lines.
    std::vector<std::string> popups() {
        std::vector<std::string> out;
        for (const auto& o : world.objects()) {
            // Destroyed objects can still be in the world's list, so they are skipped. The result
            // follows the order of that list; tests that expect two texts sort it first.
            if (o->is_destroyed() || o->name() != "Popup") continue;
            if (auto* t = o->get_component<Text3D>()) out.push_back(t->text + " " + colour_name(t->color));
        }
        return out;
    }
    static std::string colour_name(Color c) {
        if (c.r == 1 && c.g == 0 && c.b == 0) return "red";
        if (c.r == 0 && c.g == 1 && c.b == 0) return "green";
        if (c.r == 1 && c.g == 1 && c.b == 1) return "white";
        // Matches a yellow such as (1, 0.92, 0.016). Pure (1, 1, 0) gives "other", because green
        // must be below 1. Alpha is ignored throughout.
        if (c.r == 1 && c.b < 0.1f && c.g > 0.9f && c.g < 1) return "yellow";
        return "other";
    }

    LogCapture log;  // first: the scene set's last lines still land here
    PrefStore prefs{""};
    // Members are built in this order and destroyed in reverse. The world keeps a pointer to
    // prefs, so prefs must come before it; the systems below are given the world, so they must
    // come after it.
    World world;
    MediaSystems media{world};
    PhysicsSystem physics{world};
    ShooterHooks hooks;  // the game's shot dispatch
    NavSystem nav{world};
    // The path is not meant to exist: all templates and scenes come from text added by the
    // fixture.
    ContentLibrary lib{"/nonexistent-content"};
    Ref<Weapon> gun_;
};

}  // namespace fh::test
