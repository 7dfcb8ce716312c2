/*
 * Forwards a hit on one body part to its character, multiplied by the part's scale: 25 damage at
 * scale 2 takes 50 hit points.
 */
#include "shooter/CharacterPart.h"

#include "engine/core/World.h"
#include "shooter/Character.h"

namespace fh {

const TypeInfo& CharacterPart::static_type() {
    return define_type<CharacterPart>("CharacterPart", [](auto& t) {
        t.template base<Script>();
        t.field("character", &CharacterPart::character);
        t.field("damage_scale", &CharacterPart::damage_scale);
    });
}

void CharacterPart::on_create() {
    if (!character) character = object().get_component_in_parent<Character>();
}

// Searches the parents again when the reference is empty, so a part that had no character at
// creation can still find one later. Null means the hit has no effect.
Character* CharacterPart::owner() const {
    if (character) return character.get();
    return object().get_component_in_parent<Character>();
}

void CharacterPart::take_hit(float damage) {
    if (Character* c = owner()) c->apply_damage(damage * damage_scale);
}

}  // namespace fh
