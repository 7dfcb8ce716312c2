#pragma once
// Keeps its object circling a target at a fixed distance, turning steadily about it.
// Showcase cameras and decorative orbits; it reads no input.
//
//   {"type": "CameraRotationScript", "target": "/Showcase/Rifle", "distance": 4}

#include "engine/core/Script.h"

namespace fh {

class CameraRotationScript : public Script {
    FH_COMPONENT(CameraRotationScript)
public:
    ObjectRef target;        // designer; without one the script does nothing
    float distance = 10;     // m from the target
    float xSpeed = 250;      // the yaw advances by xSpeed × 0.5 degrees a second
    float ySpeed = 120;      // kept for the scenes; nothing reads it
    float yMinLimit = -20;   // degrees of pitch
    float yMaxLimit = 80;    // degrees of pitch
    float x = 0;             // current yaw, degrees
    float y = 0;             // current pitch, degrees
    bool selfTurn = true;    // the yaw advances on its own
    float selfTurnTime = 0;  // s counted up to 1, after which selfTurn is forced on

    void on_start() override;
    void on_after_frame() override;

    // Brings an angle once into -360…360, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace fh
