#pragma once
// Arms the hunt with the equipped gun: the player's weapon set starts with the weapon
// of gun index e at position e + 1 (position 0 is the bare hands) and counts it carried.

#include "engine/core/Script.h"

namespace fh {

class WeaponSet;

class GunSelected : public Script {
    FH_COMPONENT(GunSelected)
public:
    Ref<WeaponSet> _PlayerWeapon;  // the player's weapon set

    void on_create() override;
};

}  // namespace fh
