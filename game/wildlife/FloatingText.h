#pragma once
// The score and zone texts that rise over a killed animal: a copy of a text template
// placed at the animal, turned like the player's camera, with its words and colour set.
// The template's own script makes it rise, grow and go.

#include <string>

#include "engine/core/TypeInfo.h"

namespace fh {

class SceneObject;
class World;

class FloatingText {
public:
    // The copy, or null (with a log line naming who asked) when there is no template.
    static SceneObject* spawn(World& world, const TemplateRef& text_template, const std::string& text, Color colour,
                              Vec3 position, Quat rotation, const std::string& who);
};

}  // namespace fh
