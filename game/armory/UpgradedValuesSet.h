#pragma once
// The armory's step in the hunt's weapon set, run first when the set starts: the
// equipped gun's weapon (gun index e at position e + 1) takes the upgraded values the
// menu left in HandelTextFile's statics. Installed as a world's ShooterHooks::weapon_set_start by
// install_armory_hooks().

namespace fh {

class WeaponSet;

void UpgradedValuesSet(WeaponSet& set);

}  // namespace fh
