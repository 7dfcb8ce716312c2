#pragma once
// The scene's ambient light colour, carried by one settings object of the scene:
//
//   {"name": "SceneSettings", "components": [{"type": "AmbientLight", "colour": [1, 1, 1]}]}
//
// Scripts set it through AmbientLight::set_scene_colour(world(), colour).

#include "engine/core/Component.h"

namespace fh {

class World;

class AmbientLight : public Component {
    FH_COMPONENT(AmbientLight)
public:
    Color colour = {0.2f, 0.2f, 0.2f, 1};  // authored

    // The scene's: the first enabled one on an active object, in creation order; or null.
    static AmbientLight* of(World& world);
    // Sets the scene's ambient colour; a scene without one is logged and left as it is.
    static void set_scene_colour(World& world, Color c);
};

}  // namespace fh
