#pragma once
// The armory's step in the hunt's weapon set, run first when the set starts: the
// equipped gun's weapon (gun index e at position e + 1) takes the upgraded values the
// menu left in HandelTextFile's statics. Installed as ShooterHooks::weapon_set_start by
// register_armory_types().

namespace fh {

class WeaponSet;

void UpgradedValuesSet(WeaponSet& set);

}  // namespace fh
