/*
 * Keeps one weapon of a list in hand and moves the hand between the carried ones. Next and
 * previous requests go through step_from() to select(), which checks the request and then arms at
 * once or starts a timed sequence. arm() changes the active objects, current_weapon and
 * Weapon::in_hand together, so they agree. carry() and drop() change ownership and recount the
 * total straight after.
 */
#include "shooter/WeaponSet.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shooter/PlayerInput.h"
#include "shooter/ShooterHooks.h"
#include "shooter/Weapon.h"

namespace fh {

Ref<WeaponSet> WeaponSet::instance;

const TypeInfo& WeaponSet::static_type() {
    return define_type<WeaponSet>("WeaponSet", [](auto& t) {
        t.template base<Script>();
        t.field("weapons", &WeaponSet::weapons);
        t.field("first_weapon", &WeaponSet::first_weapon);
        t.field("max_carried", &WeaponSet::max_carried);
        t.field("switch_seconds", &WeaponSet::switch_seconds);
        t.field("current_weapon", &WeaponSet::current_weapon);
        t.field("switching", &WeaponSet::switching);
        t.field("carried_total", &WeaponSet::carried_total);
        t.static_field("instance", &WeaponSet::instance);
        t.op("NextWeapon", &WeaponSet::NextWeapon);
        t.op("PreviousWeapon", &WeaponSet::PreviousWeapon);
        t.op("SelectWeapon", &WeaponSet::SelectWeapon);
    });
}

Weapon* WeaponSet::weapon_quiet(int position) const {
    if (position < 0 || position >= weapon_count()) return nullptr;
    SceneObject* o = weapons[static_cast<size_t>(position)].get();
    return o ? o->get_component<Weapon>() : nullptr;
}

Weapon* WeaponSet::weapon(int position) const {
    Weapon* w = weapon_quiet(position);
    if (!w)
        log_line("WeaponSet on " + object().path() + ": no weapon at position " + std::to_string(position) + " of " +
                 std::to_string(weapon_count()));
    return w;
}

void WeaponSet::on_create() {
    instance = this;
    input_ = object().get_component_in_parent<PlayerInput>();
}

void WeaponSet::on_start() {
    // The game's hand-over comes first: it may change values of the weapon to be armed.
    if (ShooterHooks* hooks = ShooterHooks::of(world()); hooks && hooks->weapon_set_start) hooks->weapon_set_start(*this);
    int first = first_weapon;
    // weapon() and not weapon_quiet(), so a bad start position is also logged with the size of the
    // list.
    if (!weapon(first)) {
        log_line("WeaponSet on " + object().path() + ": first_weapon " + std::to_string(first) +
                 " is not in the list; arming position 0");
        first = 0;
    }
    // Position 0 can be empty too, hence the check. The mark has to be set before recount() below,
    // or the first weapon is missing from the total.
    if (Weapon* w = weapon_quiet(first)) w->carried = true;
    arm(first);
    recount();
}

void WeaponSet::on_frame() {
    if (!input_ || clock().scale() <= 0) return;
    if (input_->next_weapon_pressed()) NextWeapon();
    if (input_->previous_weapon_pressed()) PreviousWeapon();
}

// select() refuses while this flag is up, so one left over from a switch in progress would block
// later switches.
void WeaponSet::on_disable() { switching = false; }

void WeaponSet::arm(int position) {
    // The other objects go inactive before the new one comes up. If the position holds no Weapon,
    // in_hand becomes null.
    for (int i = 0; i < weapon_count(); ++i)
        if (SceneObject* o = weapons[static_cast<size_t>(i)].get(); o && i != position) o->set_active(false);
    current_weapon = position;
    Weapon* w = weapon_quiet(position);
    if (w) w->object().set_active(true);
    Weapon::in_hand = w;
}

void WeaponSet::recount() {
    carried_total = 0;
    for (int i = 0; i < weapon_count(); ++i)
        if (const Weapon* w = weapon_quiet(i); w && w->carried && w->counts_toward_total) ++carried_total;
}

int WeaponSet::step_from(int position, int direction) const {
    const int n = weapon_count();
    for (int k = 1; k < n; ++k) {
        // Adding n brings a negative remainder back into range: going back from 0 in a list of 3,
        // -1 % 3 is -1, and (-1 + 3) % 3 is 2.
        int i = ((position + direction * k) % n + n) % n;
        if (const Weapon* w = weapon_quiet(i); w && w->carried) return i;
    }
    // With no other carried weapon the start position comes back, and select() turns that down if
    // its weapon is already in hand.
    return position;
}

void WeaponSet::NextWeapon() { select(step_from(current_weapon, 1)); }
void WeaponSet::PreviousWeapon() { select(step_from(current_weapon, -1)); }

bool WeaponSet::select(int position) {
    if (switching) return false;
    Weapon* w = weapon(position);
    if (!w) return false;
    if (!w->carried) {
        log_line("WeaponSet on " + object().path() + ": weapon " + std::to_string(position) + " is not carried");
        return false;
    }
    // Both tests are needed: a current position whose weapon is not the one in hand can still be
    // selected.
    if (position == current_weapon && Weapon::in_hand.get() == w) return false;
    if (switch_seconds <= 0) {
        arm(position);
        return true;
    }
    start_sequence("switch", switch_sequence(position));
    return true;
}

Sequence WeaponSet::switch_sequence(int position) {
    // Blocks further select() calls until the end. current_weapon stays the old one up to the
    // halfway point: 0.4 s gives 0.2 s down and 0.2 s up.
    switching = true;
    co_await wait_seconds(switch_seconds * 0.5);  // the old weapon goes down
    arm(position);
    co_await wait_seconds(switch_seconds * 0.5);  // the new one comes up
    switching = false;
}

void WeaponSet::carry(int position, bool switch_to) {
    Weapon* w = weapon(position);
    if (!w) return;
    w->carried = true;
    recount();
    if (switch_to) {
        // A pending switch would otherwise arm its own target later. Stopped midway, it does not
        // reach the line that clears the flag, so that is done here.
        stop_sequence("switch");
        switching = false;
        arm(position);
    }
}

void WeaponSet::drop(int position) {
    Weapon* w = weapon(position);
    if (!w) return;
    w->carried = false;
    recount();
    if (position == current_weapon) arm(0);
}

}  // namespace fh
