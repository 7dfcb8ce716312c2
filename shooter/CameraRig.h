#pragma once
// The camera control on the main camera: while the player is zoomed the camera's field
// of view moves to the zoom field of view of the gun in hand, and back afterwards; a
// kick given to the camera's local rotation (the game's pain kick) settles back; in
// third person the camera sits behind its pivot.
//
// The game's words: "third-person flag" = third_person, "zoom distance" =
// zoom_distance, "current distance" = current_distance, "weapon root object"
// (weaponObj) = weapon_root.
//
//   {"type": "CameraRig", "weapon_root": "/Player/CameraRoot/Main Camera/Pivot/Weapons",
//    "zoom_fov_speed": 150}

#include "engine/core/Script.h"

namespace fh {

class Camera;
class Sights;

class CameraRig : public Script {
    FH_COMPONENT(CameraRig)
public:
    bool third_person = false;     // authored
    float zoom_distance = 0;       // authored; m behind the pivot in third person while zoomed
    float far_distance = 2.5f;     // authored; m behind the pivot in third person otherwise
    float current_distance = 0;    // m beyond zoom_distance the camera sits now; 0 in first person
    ObjectRef weapon_root;         // authored: the object carrying the weapon set
    float normal_fov = 0;          // authored; degrees; 0: the camera's own field of view at start
    float zoom_fov_speed = 150;    // authored; degrees of field of view per second
    float distance_speed = 6;      // authored; m per second
    float kick_recovery = 6;       // authored; how fast a kick settles, per second

    void on_start() override;
    void on_frame() override;

    Camera* camera() const;
    // The field of view the camera is heading for.
    float target_fov() const;

private:
    Ref<Sights> sights_;
    Vec3 eye_offset_;  // the camera's local position at start
    bool started_ = false;
};

}  // namespace fh
