/*
 * Runs one weapon from the fire control to the hit. on_frame aims, reads the input and calls
 * try_fire, which either names what forbids the shot or passes to fire_now; that sends it one of
 * three ways: a melee swing, a projectile or a hit ray. Reload and melee_swing are sequences that
 * wait across frames, so reloading_ and melee_active hold their state meanwhile and on_disable
 * clears it. All weapons share in_hand, and only the one it names can fire.
 */
#include "shooter/Weapon.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "shooter/ArrowProjectile.h"
#include "shooter/MouseLook.h"
#include "shooter/Movement.h"
#include "shooter/PlayerInput.h"
#include "shooter/ShotRay.h"
#include "shooter/Sights.h"
#include "shooter/WeaponPivot.h"
#include "shooter/WeaponSet.h"

namespace fh {

Ref<Weapon> Weapon::in_hand;

namespace {
// With a shot at 1.0 s and an interval of 0.2 s, a frame at 1.199995 s still fires; without this
// slack the shot would slip to the next frame.
constexpr double time_epsilon = 1e-5;  // frame times add up to a hair under their sum
}

const TypeInfo& Weapon::static_type() {
    return define_type<Weapon>("Weapon", [](auto& t) {
        t.template base<Script>();
        t.field("damage", &Weapon::damage);
        t.field("force", &Weapon::force);
        t.field("range", &Weapon::range);
        t.field("fire_interval", &Weapon::fire_interval);
        t.field("automatic", &Weapon::automatic);
        t.field("hit_mask", &Weapon::hit_mask);
        t.field("rounds_per_clip", &Weapon::rounds_per_clip);
        t.field("rounds_per_reload", &Weapon::rounds_per_reload);
        t.field("rounds_in_clip", &Weapon::rounds_in_clip);
        t.field("spare_rounds", &Weapon::spare_rounds);
        t.field("max_spare_rounds", &Weapon::max_spare_rounds);
        t.field("reload_length", &Weapon::reload_length);
        t.field("melee_swing_delay", &Weapon::melee_swing_delay);
        t.field("blocks", &Weapon::blocks);
        t.field("block_defence", &Weapon::block_defence);
        t.field("block_coverage", &Weapon::block_coverage);
        t.field("block_melee_only", &Weapon::block_melee_only);
        t.field("hit_cancels_block", &Weapon::hit_cancels_block);
        t.field("block_sound", &Weapon::block_sound);
        t.field("can_zoom", &Weapon::can_zoom);
        t.field("zoom_fov", &Weapon::zoom_fov);
        t.field("crosshair_while_zoomed", &Weapon::crosshair_while_zoomed);
        t.field("aiming_crosshair", &Weapon::aiming_crosshair);
        t.field("sights_offset", &Weapon::sights_offset);
        t.field("unarmed", &Weapon::unarmed);
        t.field("carried", &Weapon::carried);
        t.field("counts_toward_total", &Weapon::counts_toward_total);
        t.field("drop_duplicates", &Weapon::drop_duplicates);
        t.field("projectile", &Weapon::projectile);
        t.field("projectile_speed", &Weapon::projectile_speed);
        t.field("fire_sound", &Weapon::fire_sound);
        t.field("reload_sound", &Weapon::reload_sound);
        t.field("empty_sound", &Weapon::empty_sound);
        t.field("shooting", &Weapon::shooting);
        t.field("melee_active", &Weapon::melee_active);
        t.field("last_reload", &Weapon::last_reload);
        t.field("last_reload_length", &Weapon::last_reload_length);
        t.field("look_direction", &Weapon::look_direction);
        t.field("shot_origin", &Weapon::shot_origin);
        t.static_field("in_hand", &Weapon::in_hand);
        t.op("Fire", &Weapon::Fire);
        t.op("Reload", &Weapon::Reload);
    });
}

const char* Weapon::fire_result_name(FireResult r) {
    switch (r) {
        case FireResult::fired: return "fired";
        case FireResult::too_soon: return "too soon after the last shot";
        case FireResult::reloading: return "reloading";
        case FireResult::empty: return "clip empty";
        case FireResult::no_attack: return "nothing to attack with";
        case FireResult::switching: return "switching weapons";
        case FireResult::hidden: return "weapon hidden";
        case FireResult::not_in_hand: return "not the weapon in hand";
        case FireResult::paused: return "time is frozen";
    }
    // Reached only by a value outside the enumerators; with no default in the switch, a compiler
    // can warn when a new one lacks its text.
    return "?";
}

// Looks up the player's parts among the parents once. A part may be absent, so each of these refs
// is tested before use.
void Weapon::on_create() {
    input_ = object().get_component_in_parent<PlayerInput>();
    sights_ = object().get_component_in_parent<Sights>();
    set_ = object().get_component_in_parent<WeaponSet>();
    pivot_ = object().get_component_in_parent<WeaponPivot>();
    look_ = object().get_component_in_parent<MouseLook>();
    movement_ = object().get_component_in_parent<Movement>();
    // A gun without a weapon set is in hand by itself.
    if (!set_ && !in_hand) in_hand = this;
}

SceneObject* Weapon::player_object() const {
    if (input_) return &input_->object();
    if (movement_) return &movement_->object();
    return nullptr;
}

// A camera above the gun wins over the world's main camera; update_aim falls back to the gun's own
// transform when there is neither.
Camera* Weapon::view_camera() const {
    if (Camera* c = object().get_component_in_parent<Camera>()) return c;
    return Camera::main(world());
}

void Weapon::update_aim() {
    const Camera* cam = view_camera();
    const Transform& view = cam ? cam->transform() : transform();
    shot_origin = view.position();
    // In deadzone aiming the shot goes where the gun points, not the screen centre.
    look_direction = look_ && look_->deadzone_aiming && pivot_ ? pivot_->child_forward() : view.forward();
}

bool Weapon::in_reload_step() const {
    // True only for weapons whose reload step differs from a whole clip, and only until the
    // current step's time is up.
    return rounds_per_clip != rounds_per_reload && last_reload_start + last_reload_length > clock().now();
}

void Weapon::on_frame() {
    // Comes before the tests for the weapon in hand and for frozen time, so neither of them holds
    // it back.
    if (frame_step) frame_step(*this);
    if (in_hand.get() != this) return;
    update_aim();
    // Without a PlayerInput the weapon still aims, but fires and reloads only when its operations
    // are called.
    if (!input_ || clock().scale() <= 0) return;

    if (input_->reload_pressed()) start_reload();
    if (!input_->fire_held()) {
        shooting = false;
        empty_clicked_ = false;
        return;
    }
    const bool pressed = input_->fire_pressed();
    // Only a fresh press sets this, and a reload clears it, so an automatic weapon does not resume
    // by itself after reloading: the player has to press again.
    if (pressed) shooting = true;
    if (!pressed && !(automatic && shooting)) return;

    // The other refusals pass silently here, since held automatic fire meets too_soon on many
    // frames.
    if (try_fire() == FireResult::empty) {
        if (!empty_clicked_) play(empty_sound);
        empty_clicked_ = true;
        if (spare_rounds > 0) start_reload();
    }
}

void Weapon::on_disable() {
    // Put away mid-reload or mid-swing: the timed work ended with the object.
    if (reloading_ && sights_) sights_->reloading = false;
    // Left set, this would make try_fire answer reloading and start_reload return at once from
    // then on. Rounds move only at the end of a step, so an interrupted step costs no ammunition
    // and finished ones keep theirs.
    reloading_ = false;
    last_reload = false;
    melee_active = false;
    shooting = false;
}

// The order of the tests decides which reason is reported when several apply: an empty gun that is
// reloading says reloading, so on_frame neither clicks nor asks for another reload.
Weapon::FireResult Weapon::try_fire() {
    if (in_hand.get() != this) return FireResult::not_in_hand;
    if (clock().scale() <= 0) return FireResult::paused;
    if (set_ && set_->switching) return FireResult::switching;
    if (reloading_) return FireResult::reloading;
    if (movement_ && movement_->weapon_hidden) return FireResult::hidden;
    if (clock().now() + time_epsilon < last_shot_start + fire_interval) return FireResult::too_soon;
    // Bare hands with a swing delay count as melee and may strike; without one they have no
    // attack.
    if (unarmed && !is_melee()) return FireResult::no_attack;
    if (!is_melee() && rounds_in_clip <= 0) return FireResult::empty;
    fire_now();
    return FireResult::fired;
}

void Weapon::Fire() {
    FireResult r = try_fire();
    if (r != FireResult::fired) log_line("Weapon on " + object().path() + ": no shot: " + fire_result_name(r));
}

// Assumes that try_fire has passed the shot, as it checks neither the clip nor the interval
// itself.
void Weapon::fire_now() {
    last_shot_start = clock().now();
    // WeaponMotion compares this count with the last one it saw to start the kick and flash, so
    // every shot has to raise it.
    ++shots_fired_;
    if (!is_melee()) --rounds_in_clip;
    play(fire_sound);
    if (auto* a = object().get_component<Animator>()) a->set_trigger("Fire");
    // Fire can be called outside on_frame, when the stored aim may be from an earlier moment.
    update_aim();
    // Cleared for every kind of shot, so last_hit stays empty after a projectile launch and until
    // a melee swing lands.
    last_hit_.reset();
    if (is_melee())
        start_sequence("MeleeSwing", melee_swing());
    else if (projectile)
        launch_projectile();
    else
        last_hit_ = fire_hit_ray(*this);
}

Sequence Weapon::melee_swing() {
    melee_active = true;
    co_await wait_seconds(melee_swing_delay);
    // Aims again after the wait, so the blow lands where the player looks now, not where they
    // looked at the press.
    update_aim();
    last_hit_ = fire_hit_ray(*this);
    melee_active = false;
}

void Weapon::launch_projectile() {
    const Vec3 dir = look_direction.normalized();
    // Starts half a metre ahead of the shot origin, turned along the shot.
    SceneObject* shot = world().instantiate(*projectile, shot_origin + dir * 0.5f, Quat::look_rotation(dir));
    if (!shot) {
        log_line("Weapon on " + object().path() + ": projectile template " + projectile->name() + " built nothing");
        return;
    }
    if (auto* arrow = shot->get_component<ArrowProjectile>())
        arrow->launch(dir * projectile_speed, this);
    else
        log_line("Weapon on " + object().path() + ": projectile " + projectile->name() + " has no ArrowProjectile");
}

void Weapon::start_reload() {
    if (reloading_) return;
    start_sequence("Reload", Reload());
}

Sequence Weapon::Reload() {
    // Repeats the test of start_reload because Reload is also a named operation that can be
    // started directly. The other conditions leave before any flag is set, so a refused reload
    // changes nothing and plays no sound.
    if (reloading_ || is_melee() || unarmed || rounds_per_reload <= 0 || rounds_in_clip >= rounds_per_clip ||
        spare_rounds <= 0)
        co_return;
    reloading_ = true;
    shooting = false;
    if (sights_) sights_->reloading = true;
    if (reload_begin_step) reload_begin_step(*this);
    play(reload_sound);
    if (auto* a = object().get_component<Animator>()) a->set_trigger("Reload");
    // One step loads rounds_per_reload: a whole clip, or shell by shell.
    while (rounds_in_clip < rounds_per_clip && spare_rounds > 0) {
        // The smallest of the three keeps the clip from overfilling and the spares from going
        // negative: with 2 of 5 rounds in the clip, 5 per reload and 20 spare, n is 3.
        const int n = std::min({rounds_per_reload, rounds_per_clip - rounds_in_clip, spare_rounds});
        // Set when this step fills the clip or uses up the spares. Loading single shells into a
        // clip of 5 that holds 3, it is false for the step to 4 and true for the step to 5.
        last_reload = rounds_in_clip + n >= rounds_per_clip || n >= spare_rounds;
        last_reload_start = clock().now();
        last_reload_length = reload_length;
        co_await wait_seconds(reload_length);
        // Added only after the wait, so the rounds cannot be fired before their step is over.
        rounds_in_clip += n;
        spare_rounds -= n;
    }
    reloading_ = false;
    last_reload = false;
    if (sights_) sights_->reloading = false;
    if (reload_end_step) reload_end_step(*this);
}

void Weapon::play(const AudioClip& clip) {
    if (clip.empty()) return;
    if (auto* source = object().get_component<AudioSource>()) source->play_once(clip);
}

}  // namespace fh
