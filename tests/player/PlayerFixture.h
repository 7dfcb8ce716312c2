/*
 * Builds a player scene as JSON text, loads it into a world and steps that world by hand, so a
 * test can press keys, run frames and read components back. player_scene merges a PlayerOptions
 * over its defaults, load_json checks the text, registers it and loads it as "Test", and step
 * drives the world with a fixed frame time. PlayerTest owns the world together with the systems,
 * keys, hooks and content library joined to it, so the order of its members and of its constructor
 * matters. Paths are authored under /PlayerRoot, but the accessors use /Player, because they are
 * meant for use after the first frame.
 */
#pragma once
// A scene set with input, media and physics and the player of a hunt scene built from
// JSON: the player (inside a template root that its start dissolves) with its input,
// movement, sights, two audio sources and FPSPlayer; the look root with the mouse look
// and the in-game menu; the camera with its rig; the gun pivot and a weapon set of two
// (0 unarmed, 1 a rifle in hand). The fade, pain overlay, displays, crosshair and
// hitmarker are small templates. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/MediaTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/UiTypes.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/HuntTypes.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerTypes.h"
#include "game/player/ScopeOverlay.h"
#include "game/player/ScopeZoomHandler.h"
#include "game/wildlife/ShotDispatch.h"
#include "game/wildlife/WildlifeTypes.h"
#include "shooter/Movement.h"
#include "shooter/ShooterHooks.h"
#include "shooter/ShooterTypes.h"
#include "shooter/Sights.h"
#include "shooter/VitalText.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

namespace fh::test {

// The hunt controller's death sequence, started by name when the death fade is black.
class DeathWatch : public Script {
    FH_COMPONENT(DeathWatch)
public:
    int game_over_starts = 0;
    int die_messages = 0;
    // The count goes up before the wait, so it tells how often the sequence was started, not how
    // often it finished.
    Sequence GameOver() {
        ++game_over_starts;
        co_await wait_seconds(3);
    }
};

// GameOver has to be registered as an op under this exact string, or a start by name would not
// find it.
inline const TypeInfo& DeathWatch::static_type() {
    return define_type<DeathWatch>("DeathWatch", [](auto& t) {
        t.template base<Script>();
        t.op("GameOver", &DeathWatch::GameOver);
    });
}

using Fields = std::map<std::string, std::string>;  // field name → JSON value

// Writes each entry with a leading comma, so the result can follow a "type" member directly and an
// empty map adds nothing. Values are pasted as they are: {"zoom_fov", "20"} becomes , "zoom_fov":
// 20, while a string value has to bring its own quotes, as in "\"aim\"".
inline std::string json_members(const Fields& f) {
    std::string out;
    for (const auto& [k, v] : f) out += ", \"" + k + "\": " + v;
    return out;
}

// What a test changes in the standard scene. Entries in player and rifle replace a default of the
// same name or add a new field; sights has no defaults and is written out as given.
struct PlayerOptions {
    Fields player = {};            // FPSPlayer fields over the defaults below
    Fields sights = {};            // Sights fields
    Fields rifle = {};             // the rifle's Weapon fields
    std::string rifle_extra = {};  // more components on the rifle, each starting with ", "
    int first_weapon = 1;
    std::string extra = {};        // more scene objects, each starting with ", "
};

// Assembles the whole scene from raw string pieces with the options spliced in between. No JSON is
// checked here; a malformed option shows up only when load_json prepares the text.
inline std::string player_scene(const PlayerOptions& o = {}) {
    // Read as a bit mask, the -257 in rayMask is every bit except bit 8, and 8 is the layer the
    // Player object is given below. The rifle's hit_mask has the same value.
    Fields player = {
        {"levelLoadFadeObj", "\"LevelFade\""}, {"painFadeObj", "\"PainFade\""},
        {"healthGuiObj", "\"HealthDisplay\""}, {"hungerGuiObj", "\"HungerDisplay\""},
        {"thirstGuiObj", "\"ThirstDisplay\""}, {"helpGuiObj", "\"HelpDisplay\""},
        {"CrosshairGuiObj", "\"Crosshair\""}, {"hitmarkerGuiObj", "\"Hitmarker\""},
        {"crosshairSize", "0.05"}, {"scope", "\"/Scope\""},
        {"aimingReticle", "\"aim\""}, {"hitmarkerReticle", "\"marker\""}, {"pickupReticle", "\"pick\""},
        {"swapReticle", "\"swap\""}, {"noPickupReticle", "\"nopick\""},
        {"painBig", "\"PainBig:0.4\""}, {"painLittle", "\"PainLittle:0.3\""}, {"painDrown", "\"PainDrown:0.3\""},
        {"die", "\"Death:1\""}, {"dieDrown", "\"DeathDrown:1\""}, {"hitMarker", "\"Marker:0.1\""},
        {"enterBulletTimeFx", "\"SlowIn:0.5\""}, {"exitBulletTimeFx", "\"SlowOut:0.5\""},
        {"painTexture", "\"blood\""}, {"rayMask", "-257"}};
    // The options go in after the defaults, so on a shared name the test's value wins.
    for (const auto& [k, v] : o.player) player[k] = v;
    // Several tests count on these numbers: the knob tests start from a zoom_fov of 20, and the
    // reload test needs room in a clip of 5 and a reload that lasts 1 s.
    Fields rifle = {{"zoom_fov", "20"}, {"hit_mask", "-257"}, {"rounds_per_clip", "5"},
                    {"rounds_per_reload", "5"}, {"rounds_in_clip", "5"}, {"spare_rounds", "10"},
                    {"reload_length", "1"}};
    for (const auto& [k, v] : o.rifle) rifle[k] = v;
    // References inside the scene need the authored path, with PlayerRoot still in it. After the
    // first frame the same object is found at /Player/Look/Camera/Pivot/Weapons.
    const std::string w = "/PlayerRoot/Player/Look/Camera/Pivot/Weapons";
    // rifle_extra lands right after the rifle's Weapon component and extra right after MenuPanel,
    // both inside an open array. That is why they need their own leading comma, and why leaving
    // them empty still gives valid JSON.
    return R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [400, 1, 400], "center": [0, -0.5, 0]}]},
      {"name": "Scope"},
      {"name": "Hunt", "components": [{"type": "DeathWatch"}]},
      {"name": "PlayerRoot", "children": [
       {"name": "Player", "tag": "Player", "layer": 8, "components": [
         {"type": "PlayerInput"}, {"type": "Movement"}, {"type": "Sights")" +
           json_members(o.sights) + R"(},
         {"type": "AudioSource"}, {"type": "AudioSource"},
         {"type": "FPSPlayer")" +
           json_members(player) + R"(}],
        "children": [
         {"name": "Look", "position": [0, 1.6, 0],
          "components": [{"type": "MouseLook"}, {"type": "InGameMenu", "enabled": false, "panel": "/MenuPanel"}],
          "children": [
           {"name": "Camera", "tag": "MainCamera",
            "components": [{"type": "Camera", "field_of_view": 60}, {"type": "CameraRig", "weapon_root": ")" +
           w + R"("}],
            "children": [
             {"name": "Pivot", "components": [{"type": "WeaponPivot"}], "children": [
              {"name": "Weapons", "components": [{"type": "WeaponSet", "first_weapon": )" +
           std::to_string(o.first_weapon) + R"(, "max_carried": 2,
                 "weapons": [")" + w + R"(/Unarmed", ")" + w + R"(/Rifle"]}],
               "children": [
                {"name": "Unarmed", "components": [{"type": "Weapon", "unarmed": true, "carried": true,
                   "can_zoom": false, "counts_toward_total": false}]},
                {"name": "Rifle", "components": [{"type": "AudioSource"}, {"type": "Weapon")" +
           json_members(rifle) + "}" + o.rifle_extra + R"(]}
               ]}
             ]}
           ]}
         ]}
       ]}
      ]},
      {"name": "MenuPanel", "active": false})" +
           o.extra + "]}";
}

// gtest builds a new fixture for each test, so the world, keys and captured log start fresh every
// time; only the type registry is shared between tests.
class PlayerTest : public ::testing::Test {
public:
    static constexpr float frame_s = 1.0f / 60;

    // Types are registered before any scene text is read, since the JSON names components by type.
    // The registry is global and this runs for each test in the process, so registering a type
    // again has to be harmless.
    PlayerTest() {
        register_media_types();
        register_ui_types();
        register_physics_types();
        register_shooter_types();
        register_hunt_types();
        register_wildlife_types();
        register_player_types();
        TypeRegistry::global().add<DeathWatch>();
        lib.attach(world);
        // The hooks get their shot dispatch before they join the world, so no frame can run with
        // them half set up.
        ShotDispatch::install(hooks);
        world.add_system(&hooks);
        lib.add_template_text("LevelFade", R"({"name": "LevelFade", "components": [{"type": "ScreenTexture"}, {"type": "ScreenFade"}]})");
        lib.add_template_text("PainFade", R"({"name": "PainFade", "components": [{"type": "ScreenTexture"}, {"type": "PainOverlay"}]})");
        // Each of these displays carries a ScreenText and a VitalText on itself and again on a
        // child, the pair the player expects to find. Only the outer text is given a normal_color.
        for (const char* d : {"Health", "Hunger", "Thirst"})
            lib.add_template_text(std::string(d) + "Display", std::string(R"({"name": ")") + d + R"(Display",
              "components": [{"type": "ScreenText"}, {"type": "VitalText", "normal_color": [0, 1, 0, 1]}],
              "children": [{"name": "Shadow", "components": [{"type": "ScreenText"}, {"type": "VitalText"}]}]})");
        lib.add_template_text("HelpDisplay", R"({"name": "HelpDisplay", "components": [{"type": "ScreenText", "text": "help"}]})");
        lib.add_template_text("Crosshair", R"({"name": "Crosshair", "components": [{"type": "ScreenTexture"}]})");
        lib.add_template_text("Hitmarker", R"({"name": "Hitmarker", "components": [{"type": "ScreenTexture"}]})");
    }
    // Members are destroyed in reverse order, so hooks and input go before world does. Taking them
    // out here keeps the world from holding pointers to systems that are already gone.
    ~PlayerTest() override {
        world.remove_system(&hooks);
        world.remove_system(&input);
    }

    // Loads the scene text and runs one frame, so every start step has run.
    void load_json(const std::string& json) {
        // The text is prepared first so that a bad scene fails with its first error message. A
        // failed ASSERT returns from this function only; the calling test carries on, without the
        // scene it asked for.
        std::vector<std::string> errors;
        ASSERT_TRUE(lib.prepare_scene_text(json, "test.json", errors)) << (errors.empty() ? "" : errors.front());
        // A second load in one test puts its new text under the same name "Test", which is how
        // tests loop over several scenes.
        lib.add_scene_text("Test", json);
        ASSERT_TRUE(world.load_scene_now("Test"));
        step();
    }
    void load(const PlayerOptions& o = {}) { load_json(player_scene(o)); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(frame_s);
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame, so a quotient a hair under a
    // whole number loses none: 0.3 s gives 18 frames and 2.1 s gives 126.
    void run(float seconds) { step(static_cast<int>(seconds / frame_s + 0.5f)); }

    template <class T>
    T& at(const std::string& path) {
        // Throws instead of returning null, so a wrong path ends the test with that path in the
        // message. A missing object and a missing component give the same text. The reference
        // holds only while the object lives, so fetch it again after a new load.
        SceneObject* o = world.find_path(path);
        T* c = o ? o->get_component<T>() : nullptr;
        if (!c) throw std::runtime_error(path + " has no such component");
        return *c;
    }

    FPSPlayer& player() { return at<FPSPlayer>("/Player"); }
    Weapon& rifle() { return at<Weapon>("/Player/Look/Camera/Pivot/Weapons/Rifle"); }
    Sights& sights() { return at<Sights>("/Player"); }
    Movement& movement() { return at<Movement>("/Player"); }
    // Dereferences the lookup without a check, as scope_shown does, so call it only once a player
    // scene has been loaded.
    SceneObject& camera() { return *world.find_path("/Player/Look/Camera"); }
    ScreenTexture& crosshair() { return *player().CrosshairGuiTexture; }
    ScreenTexture& hitmarker() { return *player().hitmarkerGuiTexture; }
    bool scope_shown() { return world.find_path("/Scope")->active_self(); }

    // Sounds started since the last clear, by clip name.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        // Read in the order of the record, so a clip that was started twice is listed twice.
        for (size_t i = 0; i < media.audio.record_size(); ++i) out.push_back(media.audio.record_at(i)->clip);
        return out;
    }
    // Only queues the change: the key goes down in the next frame and stays down until release.
    void hold(const char* key) { keys.key_down(key); }
    void release(const char* key) { keys.key_up(key); }
    // Down in the next frame, up in the one after (queued only).
    void tap(const char* key) {
        keys.key_down(key);
        keys.key_up(key);
    }
    // A tap, and both its frames run.
    void press(const char* key) {
        tap(key);
        step(2);
    }

    // Declared first, so it already captures while the members below are built and is the last to
    // be destroyed.
    LogCapture log;
    World world;
    ScriptedInput keys;
    // Keeps a pointer to keys, which therefore has to be declared above it.
    InputSystem input{&keys};
    // A member only for the side effect of its initializer: the comma expression adds input to the
    // world and then yields 0. Its place matters, since it runs before media and physics are
    // constructed with the world; moved below them, input could be sampled after them.
    int input_added_ = (world.add_system(&input), 0);  // input is sampled first
    MediaSystems media{world};
    PhysicsSystem physics{world};
    ShooterHooks hooks;  // the game's shot dispatch
    // Templates and scenes are handed over as text, so the folder named here does not have to
    // exist.
    ContentLibrary lib{"/nonexistent-content"};
};

}  // namespace fh::test
