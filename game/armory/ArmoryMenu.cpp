/*
 * Finds the menu by its interface through the world's component search.
 */
#include "game/armory/ArmoryMenu.h"

#include "engine/core/World.h"

namespace fh {

ArmoryMenu* ArmoryMenu::of(World& world) { return world.find_component<ArmoryMenu>(); }

}  // namespace fh
