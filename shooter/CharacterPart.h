#pragma once
// A body part of a character: a collider's object (head, limbs) that passes hits on
// to the character it names, scaled (a head shot counts double, say).
//
//   {"name": "Head", "layer": 13, "components": [{"type": "BoxCollider"},
//     {"type": "CharacterPart", "character": "~", "damage_scale": 2}]}

#include "engine/core/Script.h"

namespace fh {

class Character;

class CharacterPart : public Script {
    FH_COMPONENT(CharacterPart)
public:
    Ref<Character> character;  // authored; empty: the character on a parent
    float damage_scale = 1;    // authored

    void on_create() override;
    Character* owner() const;
    void take_hit(float damage);
};

}  // namespace fh
