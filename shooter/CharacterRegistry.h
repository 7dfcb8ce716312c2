#pragma once
// The characters of the scene, on the object named "NPC Manager": sends every
// character that follows the player to a point.
//
//   {"name": "NPC Manager", "components": [{"type": "CharacterRegistry"}]}

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class Character;

class CharacterRegistry : public Script {
    FH_COMPONENT(CharacterRegistry)
public:
    // Every character on an active object, in creation order.
    void characters(std::vector<Character*>& out) const;
    // Sends the followers to the point; how many went.
    int send_followers_to(Vec3 point);

    // The registry on the scene's "NPC Manager", or null.
    static CharacterRegistry* find(World& world);
};

}  // namespace fh
