/*
 * Ties the armory in at two points: its scene scripts go into the global type registry, and
 * UpgradedValuesSet becomes the weapon-set start step.
 */
#include "game/armory/ArmoryTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/armory/GunSelected.h"
#include "game/armory/GunSelection.h"
#include "game/armory/HandelTextFile.h"
#include "game/armory/NewGunSelection.h"
#include "game/armory/UpgradedValuesSet.h"
#include "shooter/ShooterHooks.h"

namespace fh {

void register_armory_types() {
    auto& r = TypeRegistry::global();
    r.add<HandelTextFile>();
    r.add<NewGunSelection>();
    r.add<GunSelected>();
    r.add<GunSelection>();
}

// A plain assignment, so it takes the place of a step set earlier.
void install_armory_hooks(ShooterHooks& hooks) { hooks.weapon_set_start = UpgradedValuesSet; }

}  // namespace fh
