#include "game/armory/GunSelected.h"

#include "engine/core/SceneObject.h"
#include "engine/store/PrefStore.h"
#include "game/hunt/Environments.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

namespace fh {

const TypeInfo& GunSelected::static_type() {
    return define_type<GunSelected>("GunSelected", [](auto& t) {
        t.template base<Script>();
        t.field("_PlayerWeapon", &GunSelected::_PlayerWeapon);
    });
}

void GunSelected::on_create() {
    PrefStore& p = prefs();
    // The animal flow may have left a number under "GUN"; it is written back as text.
    p.set_string(keys::GUN, p.get_string(keys::GUN));

    int e = p.get_int(keys::EquipIndex);
    if (e < 0 || e > 11) return;  // no gun: the weapon set keeps its own first weapon
    WeaponSet* set = _PlayerWeapon.get();
    if (!set) {
        log(object().path() + ": GunSelected: no weapon set (_PlayerWeapon): the hunt starts unarmed by the armory");
        return;
    }
    Weapon* weapon = set->weapon(e + 1);  // logs when the list is too short
    if (!weapon) return;
    set->first_weapon = e + 1;
    weapon->carried = true;
}

}  // namespace fh
