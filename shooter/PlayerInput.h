#pragma once
// The player's controls for this frame: keys and mouse axes through the InputSystem
// (which scripted input feeds as well), plus on-screen buttons that call the named
// operations below. Sits on the player object; movement, look, weapons and the
// game's player script read it.
//
// The game's words and what answers them here:
//   menu press            menu_pressed()
//   pause press           pause_pressed()
//   bullet-time press     bullet_time_pressed()
//   zoom hold             zoom_held()
//   use hold              use_held()
//   fire hold             fire_held()   (fire_pressed(): went down this frame)
//   reload press          reload_pressed()
//   next/previous weapon  next_weapon_pressed() / previous_weapon_pressed()
//
// The frame's controls are taken once a frame, the first time anyone asks, so the
// order of the scripts does not matter. A disabled component reads as no input.
//
//   {"type": "PlayerInput", "fire_key": "space", "zoom_key": "z"}

#include <optional>
#include <string>

#include "engine/core/Script.h"
#include "engine/input/Keys.h"

namespace fh {

class InputSystem;

class PlayerInput : public Script {
    FH_COMPONENT(PlayerInput)
public:
    // Key names (see engine/input/Keys.h), authored; "" leaves a control without a key.
    std::string forward_key = "w";
    std::string back_key = "s";
    std::string left_key = "a";
    std::string right_key = "d";
    std::string run_key = "left shift";
    std::string prone_key = "c";
    std::string fire_key = "space";
    std::string zoom_key = "z";
    std::string use_key = "e";
    std::string reload_key = "r";
    std::string next_weapon_key = "x";
    std::string previous_weapon_key = "q";
    std::string menu_key = "tab";
    std::string pause_key = "escape";
    std::string bullet_time_key = "t";

    void on_create() override;

    // This frame's controls.
    bool menu_pressed() const { return now().menu; }
    bool pause_pressed() const { return now().pause; }
    bool bullet_time_pressed() const { return now().bullet_time; }
    bool zoom_held() const { return now().zoom; }
    bool use_held() const { return now().use; }
    bool fire_held() const { return now().fire; }
    bool fire_pressed() const { return now().fire && !before().fire; }
    bool reload_pressed() const { return now().reload; }
    bool next_weapon_pressed() const { return now().next_weapon; }
    bool previous_weapon_pressed() const { return now().previous_weapon; }
    bool run_held() const { return now().run; }
    bool prone_pressed() const { return now().prone; }
    Vec2 move() const { return now().move; }  // x side, y forward; -1..1 each
    Vec2 look() const { return now().look; }  // look axes: x right, y up

    // On-screen buttons. Holds last until released; taps hold for one frame;
    // presses count in the next frame that reads the controls.
    void HoldFire(bool held) { button_.fire = held; }
    void HoldZoom(bool held) { button_.zoom = held; }
    void HoldUse(bool held) { button_.use = held; }
    void HoldRun(bool held) { button_.run = held; }
    void TapFire() { latched_.fire = true; }
    void TapZoom() { latched_.zoom = true; }
    void TapUse() { latched_.use = true; }
    void PressMenu() { latched_.menu = true; }
    void PressPause() { latched_.pause = true; }
    void PressBulletTime() { latched_.bullet_time = true; }
    void PressReload() { latched_.reload = true; }
    void PressNextWeapon() { latched_.next_weapon = true; }
    void PressPreviousWeapon() { latched_.previous_weapon = true; }
    void PressProne() { latched_.prone = true; }
    // An on-screen stick: side and forward, -1..1.
    void SetMoveSide(float v);
    void SetMoveForward(float v);
    // Look movement from a touch pad, in look-axis units; added to the next frame's look.
    void add_look(Vec2 delta) { pad_look_ = pad_look_ + delta; }

private:
    struct Controls {
        bool menu = false, pause = false, bullet_time = false, zoom = false, use = false, fire = false;
        bool reload = false, next_weapon = false, previous_weapon = false, run = false, prone = false;
        Vec2 move, look;
    };
    struct Keys {
        std::optional<Key> forward, back, left, right, run, prone, fire, zoom, use, reload, next_weapon,
            previous_weapon, menu, pause, bullet_time;
    };
    const Controls& now() const {
        refresh();
        return now_;
    }
    const Controls& before() const {
        refresh();
        return before_;
    }
    void refresh() const;
    std::optional<Key> resolve(const std::string& name, const char* field) const;

    Keys keys_;
    Controls button_;   // held on-screen buttons
    mutable Controls latched_;  // taps and presses waiting for the next read
    Vec2 stick_;
    mutable Vec2 pad_look_;
    mutable Controls now_, before_;
    mutable std::uint64_t sampled_frame_ = ~std::uint64_t{0};
    mutable bool warned_no_input_ = false;
};

}  // namespace fh
