/*
 * Copies a text template into the world and fills in the first text component it finds, logging
 * what is missing instead of failing.
 */
#include "game/wildlife/FloatingText.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"

namespace fh {

SceneObject* FloatingText::spawn(World& world, const TemplateRef& text_template, const std::string& text,
                                 Color colour, Vec3 position, Quat rotation, const std::string& who) {
    if (!text_template) {
        log_line(who + ": no text template for \"" + text + "\"");
        return nullptr;
    }
    SceneObject* copy = world.instantiate(*text_template, position, rotation);
    if (!copy) return nullptr;
    // A 3D text is preferred; the flat Text is tried only when there is none.
    if (auto* t = copy->get_component_in_children<Text3D>(true)) {
        t->text = text;
        t->color = colour;
    } else if (auto* w = copy->get_component_in_children<Text>(true)) {
        w->text = text;
        w->color = colour;
    } else {
        log_line(who + ": text template " + text_template->name() + " has no text to show \"" + text + "\"");
    }
    // A copy without a text component is still returned and stays in the scene; only a missing
    // template or a failed copy gives null.
    return copy;
}

}  // namespace fh
