#pragma once
// Turns the view from the look axes: yaw on the body (the player), pitch on its own
// object (the camera's parent). One look speed serves every look component: it is the
// game's sensitivity setting. While zoomed the turn shrinks with the field of view.
//
// The game's words: "look speed" = MouseLook::look_speed (static),
// "deadzone aiming" = deadzone_aiming.
//
//   {"type": "MouseLook", "deadzone_aiming": false, "min_pitch": -85, "max_pitch": 85}

#include "engine/core/Script.h"

namespace fh {

class CameraRig;
class PlayerInput;
class WeaponPivot;

class MouseLook : public Script {
    FH_COMPONENT(MouseLook)
public:
    // Degrees turned per unit of look axis. Shared by every instance; the settings store it.
    static float look_speed;

    bool deadzone_aiming = false;  // authored: the gun moves inside a deadzone before the view turns
    float min_pitch = -85;         // authored; degrees, negative looks up
    float max_pitch = 85;          // authored; degrees, positive looks down
    ObjectRef body;                // authored: turned by the yaw; empty: the parent, or this object
    Ref<PlayerInput> input;        // authored; empty: found on this object or its parents

    void on_start() override;
    void on_frame() override;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Looks this way at once (console, cut scenes); pitch is held to the limits.
    void set_look(float yaw_degrees, float pitch_degrees);

private:
    void apply();
    SceneObject* body_object() const;

    float yaw_ = 0, pitch_ = 0;  // degrees
    Ref<WeaponPivot> pivot_;
    Ref<CameraRig> rig_;
    bool started_ = false;
};

}  // namespace fh
