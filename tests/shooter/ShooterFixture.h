/*
 * Builds the world the shooter tests run in and lets them load a scene, step time and reach
 * components by path. A test passes the text from player_scene to load, which checks it, opens it
 * and runs a frame; after that, run turns seconds into frames and at finds the component to
 * inspect. Types have to be registered before a scene names them, which the constructor sees to.
 * Two stub scripts record the hits, vitals changes and death sequences that reach them.
 */
#pragma once
// A scene set with input, media and physics, the shooter types and a player built from
// JSON: body, look root, camera with its rig, gun pivot and a weapon set of three
// (0 unarmed, 1 a rifle in hand, 2 a pistol not carried). Frames are 20 ms, one
// physics step each.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/MediaTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "shooter/MouseLook.h"
#include "shooter/PlayerVitals.h"
#include "shooter/ShooterHooks.h"
#include "shooter/ShooterTypes.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

namespace fh::test {

// The hunt controller's part: a death sequence started by name.
class HuntStub : public Script {
    FH_COMPONENT(HuntStub)
public:
    int game_over_starts = 0;
    // The count rises before the first wait, so a test can see a start without the 3 s having to
    // pass.
    Sequence GameOver() {
        ++game_over_starts;
        co_await wait_seconds(3);
    }
};

// The player script's part: hears of hits and takes vitals changes.
class PlayerStub : public Script, public PlayerVitals {
    FH_COMPONENT(PlayerStub)
public:
    // Reached by name through the operation registered below, while the vitals changes arrive
    // through the PlayerVitals overrides.
    int hit_times = 0;
    float healed = 0, hunger = 0, thirst = 0;
    void UpdateHitTime() { ++hit_times; }
    // Amounts are summed, so two heals of 10 read as 20. They do not affect hit_points, which is
    // constant.
    void heal_player(float amount, bool) override { healed += amount; }
    void update_hunger(float amount) override { hunger += amount; }
    void update_thirst(float amount) override { thirst += amount; }
    float hit_points() const override { return 200; }
};

// Gives the type the name that scene JSON uses and publishes GameOver under its own name, so a
// caller can start it without knowing the class. It is inline because several test files include
// this header.
inline const TypeInfo& HuntStub::static_type() {
    return define_type<HuntStub>("HuntStub", [](auto& t) {
        t.template base<Script>();
        t.op("GameOver", &HuntStub::GameOver);
    });
}

inline const TypeInfo& PlayerStub::static_type() {
    return define_type<PlayerStub>("PlayerStub", [](auto& t) {
        t.template base<Script>();
        t.op("UpdateHitTime", &PlayerStub::UpdateHitTime);
    });
}

// The player with its weapons; `extra` is more scene objects, comma-separated.
inline std::string player_scene(const std::string& extra = "", const std::string& ground = "") {
    // An empty ground selects a box 60 m square and 1 m thick, centred at y = -0.5 so that its top
    // lies at y = 0.
    std::string g = ground.empty()
                        ? R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]})"
                        : ground;
    // The absolute paths in weapon_root and weapons must match the nesting and names below, and
    // the order of weapons sets each weapon's index. The hit_mask -257 has every bit set but bit 8
    // (~256), which leaves out layer 8, the Player's own. A comma goes before extra only when
    // there is any, since JSON allows none at the end of a list.
    return R"({"objects": [)" + g + R"(,
      {"name": "Player", "layer": 8, "components": [
         {"type": "PlayerInput"}, {"type": "Movement"}, {"type": "Sights"}, {"type": "PlayerStub"}],
       "children": [
        {"name": "Look", "position": [0, 1.6, 0], "components": [{"type": "MouseLook"}],
         "children": [
          {"name": "Camera", "tag": "MainCamera",
           "components": [{"type": "Camera", "field_of_view": 60},
                          {"type": "CameraRig", "weapon_root": "/Player/Look/Camera/Pivot/Weapons"}],
           "children": [
            {"name": "Pivot", "components": [{"type": "WeaponPivot"}], "children": [
              {"name": "Weapons", "position": [0.2, -0.2, 0.4],
               "components": [{"type": "WeaponSet", "first_weapon": 1, "max_carried": 2, "switch_seconds": 0.4,
                               "weapons": ["/Player/Look/Camera/Pivot/Weapons/Unarmed", "/Player/Look/Camera/Pivot/Weapons/Rifle",
                                           "/Player/Look/Camera/Pivot/Weapons/Pistol"]}],
               "children": [
                {"name": "Unarmed", "components": [{"type": "Weapon", "unarmed": true, "carried": true,
                   "can_zoom": false, "counts_toward_total": false}]},
                {"name": "Rifle", "components": [{"type": "Weapon", "damage": 25, "force": 50, "range": 20,
                   "fire_interval": 0.5, "rounds_per_clip": 5, "rounds_per_reload": 5, "rounds_in_clip": 5,
                   "spare_rounds": 10, "reload_length": 1, "zoom_fov": 20, "sights_offset": [-0.2, 0.1, 0],
                   "hit_mask": -257}]},
                {"name": "Pistol", "components": [{"type": "Weapon", "damage": 10, "range": 30,
                   "fire_interval": 0.2, "zoom_fov": 40, "hit_mask": -257}]}
               ]}
            ]}
          ]}
        ]}
      ]}
    )" + (extra.empty() ? "" : ", " + extra) + "]}";
}

class ShooterTest : public ::testing::Test {
protected:
    static constexpr float frame_s = 0.02f;

    ShooterTest() {
        register_media_types();
        register_ui_types();
        register_physics_types();
        register_shooter_types();
        TypeRegistry::global().add<HuntStub>();
        TypeRegistry::global().add<PlayerStub>();
        // Ties the library to the world, so that load_scene_now can find by name the text that
        // load adds to it.
        lib.attach(world);
        world.add_system(&hooks);
    }
    // The world is the first member and so is destroyed last. Hooks and input were added by
    // address and are taken out here, before they die. The type registry is global, so its statics
    // are reset to keep them from the next test.
    ~ShooterTest() override {
        world.remove_system(&hooks);
        TypeRegistry::global().reset_statics();
        world.remove_system(&input);
    }

    // Loads the scene text and runs one frame, so every start step has run.
    void load(const std::string& json) {
        std::vector<std::string> errors;
        // A failed ASSERT here leaves load but not the test that called it; that test goes on with
        // no scene.
        ASSERT_TRUE(lib.prepare_scene_text(json, "test.json", errors)) << (errors.empty() ? "" : errors.front());
        lib.add_scene_text("Test", json);
        ASSERT_TRUE(world.load_scene_now("Test"));
        world.step(frame_s);
    }

    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.36 s / 0.02 s gives 18 even if the float
        // quotient falls just short of it.
        const int frames = static_cast<int>(seconds / frame_s + 0.5f);
        for (int i = 0; i < frames; ++i) world.step(frame_s);
    }

    // A missing object and a missing component both throw, which fails the test, so callers use
    // the result unchecked. The reference is good only while the object lives; to check that an
    // object has gone, ask world.find_path.
    template <class T>
    T& at(const std::string& path) {
        SceneObject* o = world.find_path(path);
        T* c = o ? o->get_component<T>() : nullptr;
        if (!c) throw std::runtime_error(path + " has no such component");
        return *c;
    }

    Weapon& rifle() { return at<Weapon>("/Player/Look/Camera/Pivot/Weapons/Rifle"); }
    WeaponSet& weapons() { return at<WeaponSet>("/Player/Look/Camera/Pivot/Weapons"); }

    // Must stay first: the members below are built with this world and have to be destroyed before
    // it.
    World world;
    ScriptedInput keys;
    InputSystem input{&keys};
    // The comma expression makes the call part of member initialization. In the constructor's body
    // it would come after media and physics had been built with the world.
    int input_added_ = (world.add_system(&input), 0);  // input is sampled first
    MediaSystems media{world};
    PhysicsSystem physics{world};
    // Scenes come from text given to the library, so no content folder is needed.
    ContentLibrary lib{"/nonexistent-content"};
    ShooterHooks hooks;  // empty unless a test sets one
};

}  // namespace fh::test
