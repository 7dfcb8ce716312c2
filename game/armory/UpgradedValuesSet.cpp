/*
 * Copies the upgraded damage, force and range from HandelTextFile's statics onto the equipped
 * gun's weapon; an index outside 0-11 or a missing weapon leaves the set unchanged.
 */
#include "game/armory/UpgradedValuesSet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PrefStore.h"
#include "game/armory/HandelTextFile.h"
#include "game/hunt/Environments.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

namespace fh {

void UpgradedValuesSet(WeaponSet& set) {
    int e = set.prefs().get_int(keys::EquipIndex);
    if (e < 0 || e > 11) {
        log_line(set.object().path() + ": UpgradedValuesSet: \"EquipIndex\" " + std::to_string(e) +
                 " is no gun (0-11): no weapon takes the upgraded values");
        return;
    }
    // Gun 0 is at position 1 and gun 11 at position 12.
    Weapon* weapon = set.weapon(e + 1);  // logs when the list is too short
    if (!weapon) return;
    weapon->damage = HandelTextFile::FGunDamage;
    weapon->force = HandelTextFile::FGunForce;
    weapon->range = HandelTextFile::FGunRange;
}

}  // namespace fh
