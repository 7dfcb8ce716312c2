#pragma once
// An animal's marker on the minimap: an icon drawn at its object's place while the
// component is enabled. The dinosaur switches its own off on its way out of the scene.
//
//   {"type": "MinimapMarker", "icon": "dino_dot", "colour": [1, 0, 0]}

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fh {

class MinimapMarker : public Component {
    FH_COMPONENT(MinimapMarker)
public:
    std::string icon;               // authored; the sprite's name
    Color colour = Color::white();  // authored
};

}  // namespace fh
