#include "shooter/WeaponMotion.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "shooter/Weapon.h"

namespace fh {

const TypeInfo& WeaponMotion::static_type() {
    return define_type<WeaponMotion>("WeaponMotion", [](auto& t) {
        t.template base<Script>();
        t.field("flash", &WeaponMotion::flash);
        t.field("kick_m", &WeaponMotion::kick_m);
        t.field("kick_degrees", &WeaponMotion::kick_degrees);
        t.field("settle_s", &WeaponMotion::settle_s);
        t.field("dip_degrees", &WeaponMotion::dip_degrees);
        t.field("dip_m", &WeaponMotion::dip_m);
        t.field("flash_s", &WeaponMotion::flash_s);
    });
}

void WeaponMotion::on_start() {
    weapon_ = object().get_component<Weapon>();
    rest_position_ = transform().local_position();
    rest_rotation_ = transform().local_rotation();
    if (Weapon* w = weapon_.get()) shots_seen_ = w->shots_fired();
    if (SceneObject* f = flash.get()) f->set_active(false);
}

void WeaponMotion::on_after_frame() {
    Weapon* w = weapon_.get();
    if (!w) return;
    const float dt = clock().delta();
    since_shot_s_ += dt;
    if (w->shots_fired() != shots_seen_) {
        shots_seen_ = w->shots_fired();
        since_shot_s_ = 0;
        flash_frames_ = 2;  // this frame and the next are drawn with it, however short they are
    }
    // The kick falls off over the settle time, fastest at first.
    const float k = settle_s > 0 ? std::max(0.0f, 1 - since_shot_s_ / settle_s) : 0.0f;
    const float kick = k * k;
    const float dip_target = w->reloading() ? 1.0f : 0.0f;
    dip_ += (dip_target - dip_) * std::min(1.0f, dt * 10);

    transform().set_local_position(rest_position_ + Vec3{0, -dip_m * dip_, -kick_m * kick});
    transform().set_local_rotation(rest_rotation_ * Quat::euler({-kick_degrees * kick + dip_degrees * dip_, 0, 0}));

    if (SceneObject* f = flash.get()) {
        const bool show = flash_frames_ > 0 || since_shot_s_ < flash_s;
        if (f->active_self() != show) f->set_active(show);
    }
    if (flash_frames_ > 0) --flash_frames_;
}

void WeaponMotion::on_disable() {
    // Put away mid-shot or mid-reload: it comes back at rest, flash off.
    if (!weapon_) return;  // never started: nothing was moved
    transform().set_local_position(rest_position_);
    transform().set_local_rotation(rest_rotation_);
    dip_ = 0;
    since_shot_s_ = 100;
    flash_frames_ = 0;
    if (SceneObject* f = flash.get()) f->set_active(false);
}

}  // namespace fh
