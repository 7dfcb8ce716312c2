#pragma once
// Holds the weapon root a little off the view: the gun trails (or leads) the look by a
// few degrees of sway, and in deadzone aiming it moves inside a deadzone before the
// view turns. Sits between the camera and the weapon root (its first child).
//
// The game's words: "deadzone-zooming" = deadzone_zooming, "deadzone-looking" =
// deadzone_looking, "sway-leading mode" = sway_leading, "the pivot's child forward
// direction" = child_forward().
//
//   {"type": "WeaponPivot", "deadzone_degrees": 5, "sway_leading": false}

#include "engine/core/Script.h"

namespace fh {

class Sights;

class WeaponPivot : public Script {
    FH_COMPONENT(WeaponPivot)
public:
    float deadzone_degrees = 5;     // authored: how far the gun may leave the centre
    bool deadzone_zooming = false;  // authored: deadzone aiming carries on while zoomed
    bool sway_leading = false;      // authored: the gun leads the look instead of trailing it
    float sway_per_degree = 0.15f;  // authored: sway per degree of turn
    float sway_max_degrees = 3;     // authored
    float return_speed = 8;         // authored: sway and an idle deadzone fade at this rate, per second

    bool deadzone_looking = false;  // deadzone aiming moved the gun in the last look

    void on_start() override;
    void on_frame() override;

    // Takes a look turn (degrees, x right, y up) and gives back what the view should turn.
    Vec2 take_look(Vec2 turn, bool deadzone_aiming);
    // Straight ahead again, at once.
    void centre();
    Vec3 child_forward() const;
    Vec2 offset() const { return deadzone_ + sway_; }

private:
    void apply();
    bool zoomed() const;

    Vec2 deadzone_, sway_;  // degrees
    bool deadzone_active_ = false;
    Ref<Sights> sights_;
};

}  // namespace fh
