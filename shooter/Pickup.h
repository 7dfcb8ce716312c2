#pragma once
// Something the player picks up with the use control. The player's use interaction
// sends it the named message "PickUpItem" with the player object.
//   weapon  the weapon at weapon_number of the weapon list: carried and taken in hand;
//           with the carried total at its maximum, the gun in hand is given up for it;
//           already carried: its spare rounds are topped up by a clip (a pickup that
//           is not removed on use then does nothing)
//   health  heals the player by amount
//   ammo    adds amount spare rounds to the weapon at weapon_number (-1: the gun in hand)
//   food    lowers hunger by amount;  drink  lowers thirst by amount
// Health, food and drink go through the player's PlayerVitals.
//
// The game's words: "weapon number" = weapon_number, "removed on use" =
// remove_on_use, "own picture" = picture ("" for none).
//
//   {"name": "Rifle Pickup", "tag": "Usable", "components": [{"type": "BoxCollider"},
//     {"type": "Pickup", "kind": "weapon", "weapon_number": 2, "picture": "rifle_icon"}]}

#include <string>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"

namespace fh {

class Pickup : public Script {
    FH_COMPONENT(Pickup)
public:
    enum class Kind { weapon, health, ammo, food, drink };

    Kind kind = Kind::health;    // authored by name
    int weapon_number = -1;      // authored
    bool remove_on_use = true;   // authored
    std::string picture;         // authored: the crosshair picture while aimed at
    float amount = 25;           // authored
    AudioClip pickup_sound;      // authored; played on the player's first audio source

    // Named operation. Whether it was used.
    bool pick_up(SceneObject* player);
    void PickUpItem(SceneObject* player) { pick_up(player); }

private:
    bool give_weapon(SceneObject& player);
    bool give_ammo(SceneObject& player);
    void used(SceneObject& player);
};

}  // namespace fh
