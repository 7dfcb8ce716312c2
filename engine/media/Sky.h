#pragma once
// The sky and fog of a scene, on its settings object; a night stage carries its own,
// which wins while the stage is active (the first enabled one in creation order):
//
//   {"type": "Sky", "top": [0.3, 0.5, 0.8], "horizon": [0.7, 0.8, 0.9],
//    "fog_start": 150, "fog_end": 600, "night": false}
//
// The disc (sun, or moon at night) stands against the first directional light.

#include "engine/core/Component.h"

namespace fh {

class World;

class Sky : public Component {
    FH_COMPONENT(Sky)
public:
    Color top{0.32f, 0.5f, 0.78f, 1};       // authored; straight up
    Color horizon{0.72f, 0.8f, 0.88f, 1};   // authored; at eye level, and the fog's colour
    Color disc{1, 0.97f, 0.85f, 1};         // authored; the sun's or moon's colour
    float disc_degrees = 3;                 // authored; its angular size
    float fog_start = 150;                  // authored; m, where the fog begins
    float fog_end = 600;                    // authored; m, fully fogged; nothing drawn beyond
    bool night = false;                     // authored; a moon and a darker sky

    static Sky* of(World& world);
};

}  // namespace fh
