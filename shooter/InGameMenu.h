#pragma once
// The in-game menu, on the camera's parent. The game's player script switches the
// component on and off with the menu key (and freezes time itself); while enabled the
// menu panel shows.
//
// The game's words: "enabled or not" = the component's enabled flag.
//
//   {"type": "InGameMenu", "enabled": false, "panel": "/Hud/MenuPanel"}

#include "engine/core/Script.h"

namespace fh {

class InGameMenu : public Script {
    FH_COMPONENT(InGameMenu)
public:
    ObjectRef panel;  // authored: shown while the menu is enabled

    void on_enable() override;
    void on_disable() override;

    // Panel controls.
    void Resume();   // a press of the menu key, so the player's own rule closes the menu
    void Restart();  // the named message "RestartMap" to the player

private:
    SceneObject* player() const;
};

}  // namespace fh
