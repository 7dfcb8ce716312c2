#pragma once
// How a CameraMove orbits: speeds per unit of input axis, limits and damping. Authored on
// the CameraMove as "orbitSettings.<field>".

namespace fh {

struct OrbitSettings {
    float distance = 10;            // m wanted from the target; scrolling changes it here
    float horizontalSpeed = 5;      // yaw degrees per unit of "Mouse X"
    float verticalSpeed = 2.5f;     // pitch degrees per unit of "Mouse Y"
    float distanceSpeed = 10;       // m per unit of "Mouse ScrollWheel"
    float minVerticalAngle = -20;   // degrees of pitch
    float maxVerticalAngle = 80;    // degrees of pitch
    float minDistance = 5;          // m
    float maxDistance = 50;         // m
    float orbitDamping = 4;         // rotation blend factor, used doubled
    float distanceDamping = 4;      // distance blend factor
};

}  // namespace fh
