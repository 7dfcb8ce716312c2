/*
 * Turns look input into a small local rotation of the weapon root. take_look() feeds a turn into
 * two offsets, sway and deadzone, and hands back the part of the turn that the view should make.
 * on_frame() lets the offsets fade, and apply() writes their sum to the transform. apply() has to
 * come after a change to the offsets, or the gun shows the old ones.
 */
#include "shooter/WeaponPivot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "shooter/Sights.h"

namespace fh {

const TypeInfo& WeaponPivot::static_type() {
    return define_type<WeaponPivot>("WeaponPivot", [](auto& t) {
        t.template base<Script>();
        t.field("deadzone_degrees", &WeaponPivot::deadzone_degrees);
        t.field("deadzone_zooming", &WeaponPivot::deadzone_zooming);
        t.field("sway_leading", &WeaponPivot::sway_leading);
        t.field("sway_per_degree", &WeaponPivot::sway_per_degree);
        t.field("sway_max_degrees", &WeaponPivot::sway_max_degrees);
        t.field("return_speed", &WeaponPivot::return_speed);
    });
}

void WeaponPivot::on_start() { sights_ = object().get_component_in_parent<Sights>(); }

bool WeaponPivot::zoomed() const { return sights_ && sights_->player_zoomed(); }

Vec2 WeaponPivot::take_look(Vec2 turn, bool deadzone_aiming) {
    const float s = sway_leading ? sway_per_degree : -sway_per_degree;
    sway_.x = std::clamp(sway_.x + turn.x * s, -sway_max_degrees, sway_max_degrees);
    sway_.y = std::clamp(sway_.y + turn.y * s, -sway_max_degrees, sway_max_degrees);

    deadzone_active_ = deadzone_aiming && (deadzone_zooming || !zoomed());
    deadzone_looking = deadzone_active_;
    Vec2 rest = turn;
    if (deadzone_active_) {
        // The gun moves first; the view takes only what goes past the edge.
        auto take = [this](float& off, float t) {
            // With a 5 degree deadzone, the gun at 4 and a turn of 3, want is 7, held is 5 and the
            // view gets the remaining 2.
            float want = off + t;
            float held = std::clamp(want, -deadzone_degrees, deadzone_degrees);
            off = held;
            return want - held;
        };
        rest.x = take(deadzone_.x, turn.x);
        rest.y = take(deadzone_.y, turn.y);
    }
    apply();
    return rest;
}

void WeaponPivot::centre() {
    deadzone_ = {};
    sway_ = {};
    apply();
}

void WeaponPivot::on_frame() {
    // The cap at 1 makes a long frame land on zero; a larger factor would carry the offsets past
    // the centre.
    const float k = std::min(1.0f, return_speed * clock().delta());
    sway_ = sway_ - sway_ * k;
    // An active deadzone offset stays put between looks. It fades once the last look was not
    // deadzone aiming, or when zooming ends it.
    if (!deadzone_active_ || (zoomed() && !deadzone_zooming)) {
        deadzone_ = deadzone_ - deadzone_ * k;
        deadzone_active_ = false;
    }
    apply();
}

void WeaponPivot::apply() {
    const Vec2 o = offset();
    transform().set_local_rotation(Quat::euler({-o.y, o.x, 0}));
}

Vec3 WeaponPivot::child_forward() const {
    if (const Transform* c = transform().child(0)) return c->forward();
    return transform().forward();
}

}  // namespace fh
