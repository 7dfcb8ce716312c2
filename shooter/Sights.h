#pragma once
// The iron sights on the player object: raises the gun in hand to its sights while
// the player is zoomed, lowers it while reloading or while the weapon is hidden.
// Which zoom mode applies and when the player counts as zoomed are the game's rules;
// the framework follows the flag it is given.
//
// The game's words: "zoom mode" = zoom_mode (0 zoom while held, 1 each press toggles,
// 2 a tap toggles and a hold zooms while held), "reloading flag" = reloading
// (the weapon in hand sets it during its timed reload), the player's `zoomed` =
// player_zoomed(): zoomed_source when the game sets it, else the flag `zoomed`.
//
//   {"type": "Sights", "zoom_mode": 2, "raise_speed": 6}

#include <functional>

#include "engine/core/Script.h"

namespace fh {

class Movement;
class WeaponSet;

class Sights : public Script {
    FH_COMPONENT(Sights)
public:
    int zoom_mode = 0;         // authored: 0, 1 or 2; read by the game's zoom rules
    bool reloading = false;    // set by the weapon in hand while it reloads
    bool zoomed = false;       // the player's zoom flag, when no zoomed_source is set
    float raise_speed = 6;     // authored: full raises per second
    float hidden_drop = 0.4f;  // authored; m the gun drops while the weapon is hidden

    // Game code: where the player's zoom flag lives (the player script's own `zoomed`).
    // It must stay callable while this object lives; capture a Ref, not a raw pointer.
    std::function<bool()> zoomed_source;

    void on_start() override;
    void on_frame() override;

    bool player_zoomed() const { return zoomed_source ? zoomed_source() : zoomed; }
    float raised() const { return raised_; }  // 0 at the hip, 1 at the sights

private:
    WeaponSet* weapon_set() const;

    float raised_ = 0;
    float hidden_ = 0;
    Ref<Movement> movement_;
    ObjectRef root_;  // the weapon root whose local position is moved
    Vec3 hip_;        // its local position at the hip
};

}  // namespace fh
