#pragma once
// An orbit camera steered by the pointer axes: "Mouse X" turns it about the target,
// "Mouse Y" tilts it, "Mouse ScrollWheel" brings it nearer or farther. A drag of the
// mouse or a finger and the wheel or a pinch feed those axes.
//
//   {"type": "CameraMove", "target": "/Showcase", "orbitSettings.distance": 6}

#include "engine/core/Script.h"
#include "game/scenery/OrbitSettings.h"

namespace fh {

class CameraMove : public Script {
    FH_COMPONENT(CameraMove)
public:
    ObjectRef target;             // designer; without one nothing happens
    OrbitSettings orbitSettings;  // made with the script
    Transform* m_transform = nullptr;  // its own transform, fetched whenever enabled
    float m_orbitX = 0;           // yaw, degrees
    float m_orbitY = 0;           // pitch, degrees
    float m_orbitDistance = 0;    // m

    void on_enable() override;
    void on_after_frame() override { DoMouseOrbit(); }

    void DoMouseOrbit();
    // Takes the distance from the settings and the angles from the object as it stands.
    void InitializeMouseOrbit();
};

}  // namespace fh
