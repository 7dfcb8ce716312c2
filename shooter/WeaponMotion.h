#pragma once
// How a gun moves in the hand: it kicks back and up on a shot and settles, dips out of
// the view while it reloads, and shows its muzzle flash for a moment after each shot.
// On the weapon's own object; moves that object's local transform about where it was
// authored, and the hands holding it (objects outside the gun) along with it, so gun and
// hand never come apart.
//
//   {"type": "WeaponMotion", "flash": "~/.../ScoutRifle/Flash", "hands": ["~/.../Arms"],
//    "kick_m": 0.06, "kick_degrees": 6, "dip_degrees": 35}

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class Weapon;

class WeaponMotion : public Script {
    FH_COMPONENT(WeaponMotion)
public:
    ObjectRef flash;            // authored; shown after a shot, else hidden
    std::vector<ObjectRef> hands;  // authored; moved with the gun as if held by it
    float kick_m = 0.05f;       // authored; pushed back this far by a shot
    float kick_degrees = 5;     // authored; and tipped up this much
    float settle_s = 0.18f;     // authored; back at rest after this long
    float dip_degrees = 35;     // authored; tipped down while reloading
    float dip_m = 0.12f;        // authored; and lowered this far
    Vec3 pivot;                 // authored; the point, in the gun's own frame, it tips about
    float flash_s = 0.06f;      // authored; how long the flash shows (at least one drawn frame)

    void on_start() override;
    void on_after_frame() override;
    void on_disable() override;

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    void put_hands_at_rest();

    Ref<Weapon> weapon_;
    Vec3 rest_position_;
    Quat rest_rotation_;
    std::vector<Pose> hands_rest_;  // local, one a hand
    int shots_seen_ = 0;
    float since_shot_s_ = 100;
    int flash_frames_ = 0;
    float dip_ = 0;
};

}  // namespace fh
