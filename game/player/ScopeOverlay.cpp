/*
 * Drives the scope picture from three steps hung on the Weapon beside it: one for its frame work,
 * one for the start of a reload and one for its end. frame_work() compares the player's zoom with
 * isZoomed and calls Active() or NotActive() only when they differ, while the reload steps call
 * them without touching isZoomed. The infrared parts depend on the active stage and on
 * GameManager's InfraredOn, both asked afresh each time. BulletFire() stands apart from this and
 * launches a visible bullet.
 */
#include "game/player/ScopeOverlay.h"

#include "engine/core/World.h"
#include "engine/media/AmbientLight.h"
#include "engine/media/ColourCorrection.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/RigidBody.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/InfraredLook.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/player/FPSPlayer.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

namespace fh {

Ref<ScopeOverlay> ScopeOverlay::instance;

const TypeInfo& ScopeOverlay::static_type() {
    return define_type<ScopeOverlay>("ScopeOverlay", [](auto& t) {
        t.template base<Script>();
        t.static_field("instance", &ScopeOverlay::instance);
        t.field("Sniper1", &ScopeOverlay::Sniper1);
        t.field("sniperimage1", &ScopeOverlay::sniperimage1);
        t.field("InfraredImage", &ScopeOverlay::InfraredImage);
        t.field("gos", &ScopeOverlay::gos);
        t.field("armes", &ScopeOverlay::armes);
        t.field("armesleft", &ScopeOverlay::armesleft);
        t.field("armes2Right", &ScopeOverlay::armes2Right);
        t.field("isZoomed", &ScopeOverlay::isZoomed);
        t.field("Bullet_Emitter", &ScopeOverlay::Bullet_Emitter);
        t.field("Bullet", &ScopeOverlay::Bullet);
        t.field("Bullet_Forward_Force", &ScopeOverlay::Bullet_Forward_Force);
        t.op("Active", &ScopeOverlay::Active);
        t.op("NotActive", &ScopeOverlay::NotActive);
        t.op("BulletFire", &ScopeOverlay::BulletFire);
    });
}

void ScopeOverlay::on_create() {
    weapon_ = object().get_component<Weapon>();
    Weapon* w = weapon_.get();
    if (!w) {
        log("ScopeOverlay on " + object().path() + ": no Weapon on this object; the overlay never shows");
        return;
    }
    // The steps hold a Ref and test it before use, not a bare pointer, since the weapon keeps them
    // and could call one after this overlay is gone.
    Ref<ScopeOverlay> self(this);
    w->frame_step = [self](Weapon&) {
        if (self) self->frame_work();
    };
    w->reload_begin_step = [self](Weapon&) {
        if (self) self->reload_begins();
    };
    w->reload_end_step = [self](Weapon&) {
        if (self) self->reload_ends();
    };
}

// When several guns carry an overlay, the one enabled last holds the instance; disabling does not
// clear it.
void ScopeOverlay::on_enable() { instance = this; }

void ScopeOverlay::Active() {
    for (const auto& r : Sniper1)
        if (r) r->set_enabled(false);
    for (const ObjectRef* o : {&armes, &armes2Right, &armesleft})
        if (*o) (*o)->set_active(false);
    for (const auto& o : gos)
        if (o) o->set_active(false);
    // The infrared picture depends on the stage alone, whether or not InfraredOn is set.
    if (infrared_stage() && InfraredImage) InfraredImage->set_active(true);
    if (sniperimage1) sniperimage1->set_active(true);
}

// Switches everything on without remembering its earlier state, so an object in gos that was off
// before the scope came up is on afterwards.
void ScopeOverlay::NotActive() {
    for (const auto& r : Sniper1)
        if (r) r->set_enabled(true);
    for (const auto& o : gos)
        if (o) o->set_active(true);
    for (const ObjectRef* o : {&armes, &armes2Right, &armesleft})
        if (*o) (*o)->set_active(true);
    if (infrared_stage() && InfraredImage) InfraredImage->set_active(false);
    if (sniperimage1) sniperimage1->set_active(false);
}

void ScopeOverlay::BulletFire() {
    if (!Bullet) {
        log("ScopeOverlay on " + object().path() + ": no Bullet template");
        return;
    }
    SceneObject* emitter = Bullet_Emitter.get();
    // Without an emitter the bullet starts at the gun's own position and rotation.
    const Transform& from = emitter ? emitter->transform() : transform();
    SceneObject* shot = world().instantiate(*Bullet, from.position(), from.rotation());
    if (!shot) return;
    // The tilt turns only the bullet object. The force below follows the gun's forward direction,
    // so the flight path is unaffected.
    shot->transform().rotate(Vec3{-90, 0, 0}, Space::own);
    if (auto* body = shot->get_component<RigidBody>())
        body->add_force(transform().forward() * Bullet_Forward_Force);
    else
        log("ScopeOverlay on " + object().path() + ": the Bullet has no RigidBody; it does not fly");
    // Shots are removed after a delay of 10, whether or not they flew, so they do not pile up.
    world().destroy(*shot, 10);
}

void ScopeOverlay::frame_work() {
    // With another gun in use nothing is compared, and isZoomed keeps its value until a sniper gun
    // is in use again.
    if (!sniper_in_use()) return;
    const bool zoomed = player_zoomed();
    if (zoomed && !isZoomed) {
        Active();
        isZoomed = true;
    }
    if (!zoomed && isZoomed) {
        NotActive();
        isZoomed = false;
        if (infrared_stage()) {
            // Leaving the zoom clears the flag itself, so the next zoom starts without the
            // infrared view; a reload only hides the view and keeps the flag.
            if (GameManager* hunt = GameManager::instance.get()) hunt->InfraredOn = false;
            set_colour_correction(false);
            normal_look();
        }
    }
}

void ScopeOverlay::reload_begins() {
    if (!sniper_in_use() || !player_zoomed()) return;
    // isZoomed stays true, which keeps frame_work() from calling Active() again in the middle of
    // the reload.
    NotActive();
    // The view comes down with the scope but InfraredOn stays, so it comes back after.
    if (infrared_stage() && infrared_on()) {
        set_colour_correction(false);
        normal_look();
    }
}

void ScopeOverlay::reload_ends() {
    // If the player left the zoom during the reload, nothing is put back; frame_work() handles
    // that change.
    if (!sniper_in_use() || !player_zoomed()) return;
    Active();
    if (infrared_stage() && infrared_on()) {
        set_colour_correction(true);
        infrared_look();
    }
}

bool ScopeOverlay::sniper_in_use() const {
    const WeaponSet* set = WeaponSet::instance.get();
    return set && set->first_weapon >= 1 && set->first_weapon <= 4;
}

bool ScopeOverlay::player_zoomed() const {
    const FPSPlayer* p = FPSPlayer::instance.get();
    return p && p->zoomed;
}

LevelHandler* ScopeOverlay::stage() const {
    const LevelManager* levels = LevelManager::instance.get();
    return levels ? levels->ActiveStageHandler() : nullptr;
}

bool ScopeOverlay::infrared_stage() const {
    const LevelHandler* s = stage();
    return s && s->Infrared;
}

bool ScopeOverlay::infrared_on() const {
    const GameManager* hunt = GameManager::instance.get();
    return hunt && hunt->InfraredOn;
}

void ScopeOverlay::set_colour_correction(bool on) {
    // The view is searched for by tag at each call, so no reference to it is kept.
    SceneObject* view = world().find_by_tag("weapon");
    ColourCorrection* effect = view ? view->get_component<ColourCorrection>() : nullptr;
    if (effect)
        effect->set_enabled(on);
    else
        log("ScopeOverlay on " + object().path() + ": no colour correction on an object tagged \"weapon\"");
}

void ScopeOverlay::normal_look() {
    // The scene's light comes back even when no dinosaur is left to change.
    AmbientLight::set_scene_colour(world(), Color::white());
    LevelHandler* s = stage();
    if (!s) return;
    for (const ObjectRef& dino : s->AnimalAttackingAI)
        if (SceneObject* o = dino.get(); o && o->active_in_hierarchy()) InfraredLook::switch_all(*o, false);
}

void ScopeOverlay::infrared_look() {
    LevelHandler* s = stage();
    if (!s) return;
    for (const ObjectRef& dino : s->AnimalAttackingAI) {
        SceneObject* o = dino.get();
        if (!o) continue;
        InfraredLook::switch_all(*o, true);
        // Set inside the loop, so the scene goes dark only if at least one dinosaur is found; with
        // an empty list the light stays as it was.
        AmbientLight::set_scene_colour(world(), Color::black());
    }
}

}  // namespace fh
