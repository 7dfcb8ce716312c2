/*
 * Slides the weapon root between the hip and the sights. on_start remembers where the root of the
 * weapon set rests; on_frame moves the fractions raised_ and hidden_ towards 0 or 1 and builds the
 * position afresh from that hip position, so offsets never pile up. The weapon in hand supplies
 * the offset and, through the reloading flag, holds the gun down during its reload.
 */
#include "shooter/Sights.h"

#include <algorithm>

#include "engine/core/World.h"
#include "shooter/Movement.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

namespace fh {

const TypeInfo& Sights::static_type() {
    return define_type<Sights>("Sights", [](auto& t) {
        t.template base<Script>();
        t.field("zoom_mode", &Sights::zoom_mode);
        t.field("reloading", &Sights::reloading);
        t.field("zoomed", &Sights::zoomed);
        t.field("raise_speed", &Sights::raise_speed);
        t.field("hidden_drop", &Sights::hidden_drop);
    });
}

WeaponSet* Sights::weapon_set() const { return object().get_component_in_children<WeaponSet>(true); }

void Sights::on_start() {
    movement_ = object().get_component<Movement>();
    if (WeaponSet* set = weapon_set()) {
        root_ = &set->object();
        hip_ = set->transform().local_position();
    }
}

void Sights::on_frame() {
    const float dt = clock().delta();
    const Weapon* w = Weapon::in_hand.get();
    const bool hidden = movement_ && movement_->weapon_hidden;
    const bool up = player_zoomed() && w && w->can_zoom && !reloading && !hidden;
    // At a raise_speed of 6 and a frame of 1/60 s the step is 0.1, so a full raise takes ten
    // frames.
    const float step = raise_speed * dt;
    raised_ = std::clamp(raised_ + (up ? step : -step), 0.0f, 1.0f);
    hidden_ = std::clamp(hidden_ + (hidden ? step : -step), 0.0f, 1.0f);

    SceneObject* root = root_.get();
    if (!root) return;
    const Vec3 sights = w ? w->sights_offset : Vec3{};
    root->transform().set_local_position(hip_ + sights * raised_ + Vec3{0, -hidden_drop * hidden_, 0});
}

}  // namespace fh
