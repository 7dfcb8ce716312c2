#pragma once
// A light in the scene; scripts flicker its intensity.
//
//   {"type": "Light", "kind": "Point", "intensity": 0.4, "colour": [1, 0.6, 0.3], "range": 8}

#include "engine/core/Component.h"

namespace fh {

enum class LightKind { directional, point, spot };

class Light : public Component {
    FH_COMPONENT(Light)
public:
    LightKind kind = LightKind::point;  // authored by name: "Directional", "Point", "Spot"
    float intensity = 1;                // authored
    Color colour = Color::white();      // authored
    float range = 10;                   // authored; m, point and spot lights
    float spot_angle = 30;              // authored; degrees, full cone of a spot light
};

}  // namespace fh
