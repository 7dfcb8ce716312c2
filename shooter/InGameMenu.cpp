/*
 * Ties the menu panel's visibility to this component's enabled state and passes the panel's
 * buttons on to the player. The player is the object with PlayerInput, found from this object
 * upwards.
 */
#include "shooter/InGameMenu.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shooter/PlayerInput.h"

namespace fh {

const TypeInfo& InGameMenu::static_type() {
    return define_type<InGameMenu>("InGameMenu", [](auto& t) {
        t.template base<Script>();
        t.field("panel", &InGameMenu::panel);
        t.op("Resume", &InGameMenu::Resume);
        t.op("Restart", &InGameMenu::Restart);
    });
}

void InGameMenu::on_enable() {
    if (SceneObject* p = panel.get()) p->set_active(true);
}

void InGameMenu::on_disable() {
    if (SceneObject* p = panel.get()) p->set_active(false);
}

SceneObject* InGameMenu::player() const {
    auto* input = object().get_component_in_parent<PlayerInput>();
    return input ? &input->object() : nullptr;
}

// Doesn't disable the component here; it feeds in a menu press, so closing takes the same path as
// the key.
void InGameMenu::Resume() {
    if (auto* input = object().get_component_in_parent<PlayerInput>()) input->PressMenu();
}

void InGameMenu::Restart() {
    SceneObject* p = player();
    // Logs when there is no player or when send_message() reports failure.
    if (!p || !p->send_message("RestartMap")) log_line("InGameMenu on " + object().path() + ": nobody restarts the map");
}

}  // namespace fh
