/*
 * Gives the gun its kick, reload dip and muzzle flash by moving transforms, and carries the listed
 * hands along. on_start stores the rest poses; on_after_frame rebuilds the pose from them each
 * time, so no movement adds up. It learns of shots and reloads by asking the Weapon on the same
 * object, after that weapon's frame work, so a shot shows in the frame it is fired. on_disable
 * puts everything back to rest.
 */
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
        t.field("hands", &WeaponMotion::hands);
        t.field("kick_m", &WeaponMotion::kick_m);
        t.field("kick_degrees", &WeaponMotion::kick_degrees);
        t.field("settle_s", &WeaponMotion::settle_s);
        t.field("dip_degrees", &WeaponMotion::dip_degrees);
        t.field("dip_m", &WeaponMotion::dip_m);
        t.field("pivot", &WeaponMotion::pivot);
        t.field("flash_s", &WeaponMotion::flash_s);
    });
}

void WeaponMotion::on_start() {
    weapon_ = object().get_component<Weapon>();
    rest_position_ = transform().local_position();
    rest_rotation_ = transform().local_rotation();
    hands_rest_.clear();
    for (const ObjectRef& h : hands) {
        const SceneObject* o = h.get();
        // A missing hand still gets an entry, so that hands and hands_rest_ keep matching indices.
        hands_rest_.push_back(o ? Pose{o->transform().local_position(), o->transform().local_rotation()} : Pose{});
    }
    // Starts from the present count, so that earlier shots cause no kick or flash.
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
    // Halfway through the settle time k is 0.5 and the kick is down to 0.25 of its full size.
    const float kick = k * k;
    const float dip_target = w->reloading() ? 1.0f : 0.0f;
    // Closes a share of the remaining gap: a sixth at 1/60 s. The cap at 1 stops a frame longer
    // than 0.1 s from overshooting the target.
    dip_ += (dip_target - dip_) * std::min(1.0f, dt * 10);

    // The gun at rest and moved, in the world: the hands take the same turn and shift.
    transform().set_local_position(rest_position_);
    transform().set_local_rotation(rest_rotation_);
    // Has to be read while the gun is at rest, as the hands' shift is measured from here.
    const Vec3 from = transform().position();
    const Quat from_rotation = transform().rotation();
    const Quat tip = Quat::euler({-kick_degrees * kick + dip_degrees * dip_, 0, 0});
    // The term pivot - tip * pivot makes the gun turn about the pivot: a point at the pivot stays
    // put, and only the dip and kick shifts move it.
    transform().set_local_position(rest_position_ + rest_rotation_ * (pivot - tip * pivot) +
                                   Vec3{0, -dip_m * dip_, -kick_m * kick});
    transform().set_local_rotation(rest_rotation_ * tip);
    const Vec3 to = transform().position();
    const Quat turn = transform().rotation() * from_rotation.inverse();
    // Each hand must start from rest, or the turn would be added again every frame. A hand must
    // not be a child of the gun, as it would then move twice.
    put_hands_at_rest();
    for (const ObjectRef& h : hands) {
        SceneObject* o = h.get();
        if (!o) continue;
        Transform& t = o->transform();
        t.set_position(to + turn * (t.position() - from));
        t.set_rotation(turn * t.rotation());
    }

    if (SceneObject* f = flash.get()) {
        const bool show = flash_frames_ > 0 || since_shot_s_ < flash_s;
        if (f->active_self() != show) f->set_active(show);
    }
    // Counted down after the flash is set, so a count of 2 covers the shot's frame and the one
    // after it.
    if (flash_frames_ > 0) --flash_frames_;
}

void WeaponMotion::on_disable() {
    // Put away mid-shot or mid-reload: it comes back at rest, flash off.
    if (!weapon_) return;  // never started: nothing was moved
    transform().set_local_position(rest_position_);
    transform().set_local_rotation(rest_rotation_);
    put_hands_at_rest();
    dip_ = 0;
    // Long past any settle or flash time shorter than this, so no old kick or flash resumes when
    // the weapon returns.
    since_shot_s_ = 100;
    flash_frames_ = 0;
    if (SceneObject* f = flash.get()) f->set_active(false);
}

void WeaponMotion::put_hands_at_rest() {
    // The hands field can change after on_start; the shorter length keeps the loop within the
    // stored poses.
    const std::size_t n = std::min(hands.size(), hands_rest_.size());
    for (std::size_t i = 0; i < n; ++i)
        if (SceneObject* o = hands[i].get()) {
            o->transform().set_local_position(hands_rest_[i].position);
            o->transform().set_local_rotation(hands_rest_[i].rotation);
        }
}

}  // namespace fh
