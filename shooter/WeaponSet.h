#pragma once
// The weapon list on the weapon root: the player's weapons in order, which one is in
// hand, and switching between the carried ones. Position 0 is the unarmed weapon.
// Only the weapon in hand has its object active.
//
// The game's words: "weapon order" = weapons, `firstWeapon` = first_weapon,
// "current weapon" = current_weapon (a position; current() is its Weapon),
// "switching flag" = switching, "total and maximum weapon counts" = carried_total
// and max_carried, the static instance = WeaponSet::instance.
//
// At start it runs the game's step ShooterHooks::weapon_set_start first, then arms
// weapon number first_weapon (counting it as carried).
//
//   {"type": "WeaponSet", "weapons": ["/Player/.../Unarmed", "/Player/.../Rifle"], "first_weapon": 1,
//    "max_carried": 2, "switch_seconds": 0.4}

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class PlayerInput;
class Weapon;

class WeaponSet : public Script {
    FH_COMPONENT(WeaponSet)
public:
    static Ref<WeaponSet> instance;

    std::vector<ObjectRef> weapons;  // authored; each carries a Weapon
    int first_weapon = 0;            // authored; the weapon armed at start
    int max_carried = 2;             // authored; weapons counting towards the total
    float switch_seconds = 0.4f;     // authored; lowering plus raising

    int current_weapon = 0;
    bool switching = false;
    int carried_total = 0;

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_disable() override;

    int weapon_count() const { return static_cast<int>(weapons.size()); }
    // Null (with a log line) when the position is out of range or holds no Weapon.
    Weapon* weapon(int position) const;
    Weapon* current() const { return weapon_quiet(current_weapon); }

    // Switching to a carried weapon, over switch_seconds; refused while switching.
    bool select(int position);
    // The next or previous carried weapon, round the list.
    void NextWeapon();
    void PreviousWeapon();
    void SelectWeapon(int position) { select(position); }

    // Ownership. carry() counts the weapon and, with switch_to, takes it in hand at once.
    void carry(int position, bool switch_to);
    // Gives the weapon up; the hand goes to the unarmed weapon if it was in hand.
    void drop(int position);
    void recount();

private:
    Weapon* weapon_quiet(int position) const;
    void arm(int position);
    int step_from(int position, int direction) const;
    fh::Sequence switch_sequence(int position);

    Ref<PlayerInput> input_;
};

}  // namespace fh
