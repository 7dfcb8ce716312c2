#pragma once
// What the armory needs of the main menu: the front end's menu script derives from
// this as well as from Script. The front end builds on the armory, so the armory
// reaches the menu through this rather than by its type or operation names.

#include <string>

namespace fh {

class World;

class ArmoryMenu {
public:
    virtual ~ArmoryMenu() = default;
    virtual void unpress_thumbnails() = 0;         // every gun thumbnail shows its plain sprite
    virtual void press_thumbnail(int gun) = 0;     // the gun's thumbnail shows its pressed sprite
    virtual void play_button_sound() = 0;          // the menu's button-press sound
    virtual void select_panel(const std::string& panel) = 0;  // PanelSelect

    // The first active menu of the world, or null.
    static ArmoryMenu* of(World& world);
};

}  // namespace fh
