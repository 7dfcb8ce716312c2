/*
 * Turns the use of a pickup into a change on the player and reports whether it was taken. pick_up
 * branches on the kind: weapons and ammo go to a WeaponSet or the weapon in hand, the rest to
 * PlayerVitals. Only a success reaches used, so a refused pickup makes no sound and stays in the
 * scene for another try.
 */
#include "shooter/Pickup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "shooter/PlayerVitals.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

namespace fh {

// PlayerVitals is not a Script itself, so each component is cast across to it, and the first that
// fits wins.
PlayerVitals* PlayerVitals::of(SceneObject& player) {
    for (const auto& c : player.components())
        if (auto* v = dynamic_cast<PlayerVitals*>(c.get())) return v;
    return nullptr;
}

const TypeInfo& Pickup::static_type() {
    return define_type<Pickup>("Pickup", [](auto& t) {
        t.template base<Script>();
        t.enum_field("kind", &Pickup::kind, {"weapon", "health", "ammo", "food", "drink"});
        t.field("weapon_number", &Pickup::weapon_number);
        t.field("remove_on_use", &Pickup::remove_on_use);
        t.field("picture", &Pickup::picture);
        t.field("amount", &Pickup::amount);
        t.field("pickup_sound", &Pickup::pickup_sound);
        t.op("PickUpItem", &Pickup::PickUpItem);
    });
}

namespace {
// A set on the player or its children comes first; otherwise the shared instance serves, which may
// be null, so callers test the result.
WeaponSet* weapon_set_of(SceneObject& player) {
    if (auto* s = player.get_component_in_children<WeaponSet>(true)) return s;
    return WeaponSet::instance.get();
}
}  // namespace

bool Pickup::pick_up(SceneObject* player) {
    if (!player) {
        log_line("Pickup on " + object().path() + ": PickUpItem without a player");
        return false;
    }
    bool ok = false;
    PlayerVitals* vitals = nullptr;
    // Checked before the switch so that the three cases using vitals can dereference it without a
    // test.
    if (kind == Kind::health || kind == Kind::food || kind == Kind::drink) {
        vitals = PlayerVitals::of(*player);
        if (!vitals) {
            log_line("Pickup on " + object().path() + ": " + player->path() + " has no vitals to change");
            return false;
        }
    }
    switch (kind) {
        case Kind::weapon: ok = give_weapon(*player); break;
        case Kind::ammo: ok = give_ammo(*player); break;
        case Kind::health: vitals->heal_player(amount, false); ok = true; break;
        // Negated because update_hunger adds: an amount of 25 is passed as -25. Thirst works the
        // same way.
        case Kind::food: vitals->update_hunger(-amount); ok = true; break;
        case Kind::drink: vitals->update_thirst(-amount); ok = true; break;
    }
    if (ok) used(*player);
    return ok;
}

bool Pickup::give_weapon(SceneObject& player) {
    WeaponSet* set = weapon_set_of(player);
    if (!set) {
        log_line("Pickup on " + object().path() + ": the player has no weapon set");
        return false;
    }
    Weapon* w = set->weapon(weapon_number);
    if (!w) return false;
    if (w->carried) {
        // Already carried: worth only its rounds, and only if the pickup goes.
        if (!remove_on_use) return false;
        // With 80 spare, a clip of 30 and a maximum of 90, the sum of 110 is cut to 90. A full
        // reserve still counts as a use.
        w->spare_rounds = std::min(w->max_spare_rounds, w->spare_rounds + w->rounds_per_clip);
        return true;
    }
    // A weapon outside the total needs no room. Otherwise the gun in hand must itself be counted,
    // as dropping an uncounted one would free no place for the new one.
    if (w->counts_toward_total && set->carried_total >= set->max_carried) {
        Weapon* hand = set->current();
        if (!hand || !hand->counts_toward_total) {
            log_line("Pickup on " + object().path() + ": hands full and nothing in hand to give up");
            return false;
        }
        set->drop(set->current_weapon);
    }
    set->carry(weapon_number, true);
    return true;
}

bool Pickup::give_ammo(SceneObject& player) {
    WeaponSet* set = weapon_set_of(player);
    Weapon* w = nullptr;
    // Without a set, the weapon in hand gets the rounds whatever weapon_number says.
    if (set && weapon_number >= 0)
        w = set->weapon(weapon_number);
    else
        w = set ? set->current() : Weapon::in_hand.get();
    if (!w || w->unarmed || w->is_melee()) {
        log_line("Pickup on " + object().path() + ": no gun to take the rounds");
        return false;
    }
    // The cast drops any fraction, so an amount of 7.9 adds 7 rounds.
    w->spare_rounds = std::min(w->max_spare_rounds, w->spare_rounds + static_cast<int>(amount));
    return true;
}

void Pickup::used(SceneObject& player) {
    // Played on the player's source, not the pickup's, because the pickup may be destroyed on the
    // next line.
    if (!pickup_sound.empty())
        if (auto* source = player.get_component<AudioSource>()) source->play_once(pickup_sound);
    if (remove_on_use) world().destroy(object());
}

}  // namespace fh
