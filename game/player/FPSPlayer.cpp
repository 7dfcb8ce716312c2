#include "game/player/FPSPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/CameraSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/ScreenText.h"
#include "shooter/CameraRig.h"
#include "shooter/Character.h"
#include "shooter/CharacterPart.h"
#include "shooter/CharacterRegistry.h"
#include "shooter/InGameMenu.h"
#include "shooter/MouseLook.h"
#include "shooter/Movement.h"
#include "shooter/PainOverlay.h"
#include "shooter/Pickup.h"
#include "shooter/PlayerInput.h"
#include "shooter/ScreenFade.h"
#include "shooter/Sights.h"
#include "shooter/VitalText.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponPivot.h"
#include "shooter/WeaponSet.h"

namespace fh {

Ref<FPSPlayer> FPSPlayer::instance;

namespace {
constexpr int character_layer = 13;  // framework characters and their body parts

float move_towards(float from, float to, float max_step) {
    if (std::fabs(to - from) <= max_step) return to;
    return from + (to > from ? max_step : -max_step);
}

Screen screen_of(World& world) {
    if (auto* cameras = world.find_system<CameraSystem>()) return cameras->screen();
    return Screen{};
}
}  // namespace

const TypeInfo& FPSPlayer::static_type() {
    return define_type<FPSPlayer>("FPSPlayer", [](auto& t) {
        t.template base<Script>();
        t.static_field("instance", &FPSPlayer::instance);
        // Set-up.
        t.field("removeTemplateRoot", &FPSPlayer::removeTemplateRoot);
        t.field("levelLoadFadeObj", &FPSPlayer::levelLoadFadeObj);
        t.field("painFadeObj", &FPSPlayer::painFadeObj);
        t.field("healthGuiObj", &FPSPlayer::healthGuiObj);
        t.field("hungerGuiObj", &FPSPlayer::hungerGuiObj);
        t.field("thirstGuiObj", &FPSPlayer::thirstGuiObj);
        t.field("helpGuiObj", &FPSPlayer::helpGuiObj);
        t.field("showHelpText", &FPSPlayer::showHelpText);
        t.field("rayMask", &FPSPlayer::rayMask);
        // Found at scene start.
        t.field("mainCamTransform", &FPSPlayer::mainCamTransform);
        t.field("weaponObj", &FPSPlayer::weaponObj);
        t.field("NPCMgrObj", &FPSPlayer::NPCMgrObj);
        t.field("aSources", &FPSPlayer::aSources);
        t.field("otherfx", &FPSPlayer::otherfx);
        t.field("hitmarkfx", &FPSPlayer::hitmarkfx);
        // Menu and pause.
        t.field("menuDisplayed", &FPSPlayer::menuDisplayed);
        t.field("menuTime", &FPSPlayer::menuTime);
        t.field("paused", &FPSPlayer::paused);
        t.field("pauseTime", &FPSPlayer::pauseTime);
        t.field("restarting", &FPSPlayer::restarting);
        // Vitals.
        t.field("hitPoints", &FPSPlayer::hitPoints);
        t.field("maximumHitPoints", &FPSPlayer::maximumHitPoints);
        t.field("showHealth", &FPSPlayer::showHealth);
        t.field("showHpUnderZero", &FPSPlayer::showHpUnderZero);
        t.field("invulnerable", &FPSPlayer::invulnerable);
        t.field("regenerateHealth", &FPSPlayer::regenerateHealth);
        t.field("maxRegenHealth", &FPSPlayer::maxRegenHealth);
        t.field("healthRegenDelay", &FPSPlayer::healthRegenDelay);
        t.field("healthRegenRate", &FPSPlayer::healthRegenRate);
        t.field("timeLastDamaged", &FPSPlayer::timeLastDamaged);
        t.field("usePlayerHunger", &FPSPlayer::usePlayerHunger);
        t.field("maxHungerPoints", &FPSPlayer::maxHungerPoints);
        t.field("hungerInterval", &FPSPlayer::hungerInterval);
        t.field("hungerPoints", &FPSPlayer::hungerPoints);
        t.field("lastHungerTime", &FPSPlayer::lastHungerTime);
        t.field("starveInterval", &FPSPlayer::starveInterval);
        t.field("starveDmgAmt", &FPSPlayer::starveDmgAmt);
        t.field("lastStarveTime", &FPSPlayer::lastStarveTime);
        t.field("usePlayerThirst", &FPSPlayer::usePlayerThirst);
        t.field("maxThirstPoints", &FPSPlayer::maxThirstPoints);
        t.field("thirstInterval", &FPSPlayer::thirstInterval);
        t.field("thirstPoints", &FPSPlayer::thirstPoints);
        t.field("lastThirstTime", &FPSPlayer::lastThirstTime);
        t.field("thirstDmgInterval", &FPSPlayer::thirstDmgInterval);
        t.field("thirstDmgAmt", &FPSPlayer::thirstDmgAmt);
        t.field("lastThirstDmgTime", &FPSPlayer::lastThirstDmgTime);
        t.field("gotHitTimer", &FPSPlayer::gotHitTimer);
        t.field("PainColor", &FPSPlayer::PainColor);
        t.field("painFadeColor", &FPSPlayer::painFadeColor);
        t.field("painTexture", &FPSPlayer::painTexture);
        t.field("painScreenKickAmt", &FPSPlayer::painScreenKickAmt);
        t.field("blockState", &FPSPlayer::blockState);
        t.field("blockAngle", &FPSPlayer::blockAngle);
        t.field("blockParticles", &FPSPlayer::blockParticles);
        t.field("blockParticlesPos", &FPSPlayer::blockParticlesPos);
        t.field("painLittle", &FPSPlayer::painLittle);
        t.field("painBig", &FPSPlayer::painBig);
        t.field("painDrown", &FPSPlayer::painDrown);
        t.field("die", &FPSPlayer::die);
        t.field("dieDrown", &FPSPlayer::dieDrown);
        // Displays.
        t.field("healthGuiObjInstance", &FPSPlayer::healthGuiObjInstance);
        t.field("helpGuiObjInstance", &FPSPlayer::helpGuiObjInstance);
        t.field("hungerGuiObjInstance", &FPSPlayer::hungerGuiObjInstance);
        t.field("thirstGuiObjInstance", &FPSPlayer::thirstGuiObjInstance);
        t.field("HealthText", &FPSPlayer::HealthText);
        t.field("HealthText2", &FPSPlayer::HealthText2);
        t.field("healthGuiText", &FPSPlayer::healthGuiText);
        t.field("HungerText", &FPSPlayer::HungerText);
        t.field("HungerText2", &FPSPlayer::HungerText2);
        t.field("HungerGUIText", &FPSPlayer::HungerGUIText);
        t.field("ThirstText", &FPSPlayer::ThirstText);
        t.field("ThirstText2", &FPSPlayer::ThirstText2);
        t.field("ThirstGUIText", &FPSPlayer::ThirstGUIText);
        // Zoom.
        t.field("zoomed", &FPSPlayer::zoomed);
        t.field("zoomDelay", &FPSPlayer::zoomDelay);
        t.field("zoomStart", &FPSPlayer::zoomStart);
        t.field("zoomStartState", &FPSPlayer::zoomStartState);
        t.field("zoomEnd", &FPSPlayer::zoomEnd);
        t.field("zoomEndState", &FPSPlayer::zoomEndState);
        t.field("zoomBtnState", &FPSPlayer::zoomBtnState);
        t.field("zoomStopTime", &FPSPlayer::zoomStopTime);
        t.field("scope", &FPSPlayer::scope);
        // Bullet time.
        t.field("allowBulletTime", &FPSPlayer::allowBulletTime);
        t.field("bulletTimeActive", &FPSPlayer::bulletTimeActive);
        t.field("bulletTimeSpeed", &FPSPlayer::bulletTimeSpeed);
        t.field("sloMoMoveSpeed", &FPSPlayer::sloMoMoveSpeed);
        t.field("initialFixedTime", &FPSPlayer::initialFixedTime);
        t.field("bullettimefxstate", &FPSPlayer::bullettimefxstate);
        t.field("enterBulletTimeFx", &FPSPlayer::enterBulletTimeFx);
        t.field("exitBulletTimeFx", &FPSPlayer::exitBulletTimeFx);
        // Crosshair.
        t.field("CrosshairGuiObj", &FPSPlayer::CrosshairGuiObj);
        t.field("hitmarkerGuiObj", &FPSPlayer::hitmarkerGuiObj);
        t.field("CrosshairGuiObjInstance", &FPSPlayer::CrosshairGuiObjInstance);
        t.field("CrosshairGuiTexture", &FPSPlayer::CrosshairGuiTexture);
        t.field("hitmarkerGuiObjInstance", &FPSPlayer::hitmarkerGuiObjInstance);
        t.field("hitmarkerGuiTexture", &FPSPlayer::hitmarkerGuiTexture);
        t.field("crosshairSize", &FPSPlayer::crosshairSize);
        t.field("oldWidth", &FPSPlayer::oldWidth);
        t.field("crosshairEnabled", &FPSPlayer::crosshairEnabled);
        t.field("crosshairVisibleState", &FPSPlayer::crosshairVisibleState);
        t.field("crosshairTextureState", &FPSPlayer::crosshairTextureState);
        t.field("aimingReticle", &FPSPlayer::aimingReticle);
        t.field("hitmarkerReticle", &FPSPlayer::hitmarkerReticle);
        t.field("pickupTex", &FPSPlayer::pickupTex);
        t.field("pickupReticleColor", &FPSPlayer::pickupReticleColor);
        t.field("reticleColor", &FPSPlayer::reticleColor);
        t.field("hitmarkerColor", &FPSPlayer::hitmarkerColor);
        t.field("hitTime", &FPSPlayer::hitTime);
        t.field("hitMarkerState", &FPSPlayer::hitMarkerState);
        t.field("hitMarker", &FPSPlayer::hitMarker);
        t.field("raycastCrosshair", &FPSPlayer::raycastCrosshair);
        t.field("dzAiming", &FPSPlayer::dzAiming);
        t.field("camCrosshairPos", &FPSPlayer::camCrosshairPos);
        t.field("crosshairPos", &FPSPlayer::crosshairPos);
        // Use interaction.
        t.field("pickupReticle", &FPSPlayer::pickupReticle);
        t.field("swapReticle", &FPSPlayer::swapReticle);
        t.field("noPickupReticle", &FPSPlayer::noPickupReticle);
        t.field("useSwapReticle", &FPSPlayer::useSwapReticle);
        t.field("reachDistance", &FPSPlayer::reachDistance);
        t.field("useState", &FPSPlayer::useState);
        t.field("usePressTime", &FPSPlayer::usePressTime);
        t.field("useReleaseTime", &FPSPlayer::useReleaseTime);
        t.field("objToPickup", &FPSPlayer::objToPickup);
        t.field("pickUpBtnState", &FPSPlayer::pickUpBtnState);
        t.field("canBackstab", &FPSPlayer::canBackstab);
        t.field("AIComponent", &FPSPlayer::AIComponent);
        t.field("moveCommandedTime", &FPSPlayer::moveCommandedTime);
        // Operations.
        t.op("ApplyDamage", &FPSPlayer::ApplyDamageAmount);
        t.op("HealPlayer", &FPSPlayer::HealAmount);
        t.op("UpdateHunger", &FPSPlayer::UpdateHunger);
        t.op("UpdateThirst", &FPSPlayer::UpdateThirst);
        t.op("Die", &FPSPlayer::Die);
        t.op("RestartMap", &FPSPlayer::RestartMap);
        t.op("UpdateHitTime", &FPSPlayer::UpdateHitTime);
        t.op("UpdateHitmarker", &FPSPlayer::UpdateHitmarker);
        t.op("UpdateReticle", &FPSPlayer::UpdateReticle);
        t.op("ScopeOn", &FPSPlayer::ScopeOn);
        t.op("ScopeOff", &FPSPlayer::ScopeOff);
        t.op("ActivateBulletTime", &FPSPlayer::ActivateBulletTime);
    });
}

// ---------------------------------------------------------------------------
// Scene start

void FPSPlayer::on_start() {
    // 1. Publish.
    instance = this;

    // 2. Dissolve the root the player arrived in.
    if (removeTemplateRoot) {
        if (Transform* root = transform().parent()) {
            root->detach_children();
            world().destroy(root->object());
        }
    }

    // 3-4. References; both player sounds are flat.
    find_references();
    if (otherfx) otherfx->spatial_blend = 0;
    if (hitmarkfx) hitmarkfx->spatial_blend = 0;

    // 5. Time.
    clock().set_scale(1);
    initialFixedTime = clock().fixed_step();
    usePressTime = 0;
    useReleaseTime = -8;

    // 6. Layers that never meet: the player (8) passes through its own weapons, pickups
    // and characters; characters (13) ignore the player's body.
    if (auto* physics = world().find_system<PhysicsSystem>()) {
        static constexpr int pairs[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}};
        for (const auto& p : pairs) physics->set_layers_collide(p[0], p[1], false);
    } else {
        log("FPSPlayer on " + object().path() + ": no physics; the layer pairs stay as they are");
    }

    // 7. Fade in from black.
    if (levelLoadFadeObj) {
        SceneObject* fade = world().instantiate(*levelLoadFadeObj);
        ScreenFade* f = fade ? fade->get_component<ScreenFade>() : nullptr;
        if (f)
            f->FadeInFromBlack(2);
        else
            log("FPSPlayer on " + object().path() + ": levelLoadFadeObj has no ScreenFade");
    }

    // 8. Displays.
    healthGuiObjInstance = make_display(healthGuiObj, "healthGuiObj");
    if (showHelpText) helpGuiObjInstance = make_display(helpGuiObj, "helpGuiObj");

    // 9. Crosshair and hitmarker.
    make_crosshair();

    // 10. Health display.
    fill_display(healthGuiObjInstance.get(), hitPoints, HealthText, HealthText2, healthGuiText, "health");
    if (!showHealth)
        if (SceneObject* d = healthGuiObjInstance.get()) d->set_active(false);

    // 11. Hunger and thirst displays.
    if (usePlayerHunger) {
        hungerGuiObjInstance = make_display(hungerGuiObj, "hungerGuiObj");
        fill_display(hungerGuiObjInstance.get(), hungerPoints, HungerText, HungerText2, HungerGUIText, "hunger");
    }
    if (usePlayerThirst) {
        thirstGuiObjInstance = make_display(thirstGuiObj, "thirstGuiObj");
        fill_display(thirstGuiObjInstance.get(), thirstPoints, ThirstText, ThirstText2, ThirstGUIText, "thirst");
    }
    started_ = true;
}

void FPSPlayer::find_references() {
    std::string missing;
    auto note = [&missing](bool ok, const char* what) {
        if (!ok) missing += missing.empty() ? what : std::string(", ") + what;
    };

    Camera* cam = Camera::main(world());
    mainCamTransform = cam ? &cam->object() : nullptr;
    sights_ = object().get_component<Sights>();
    input_ = object().get_component<PlayerInput>();
    movement_ = object().get_component<Movement>();
    SceneObject* cam_parent = cam ? cam->object().parent() : nullptr;
    mouse_look_ = cam_parent ? cam_parent->get_component<MouseLook>() : nullptr;
    menu_ = cam_parent ? cam_parent->get_component<InGameMenu>() : nullptr;
    rig_ = cam ? cam->object().get_component<CameraRig>() : nullptr;
    weaponObj = rig_ ? rig_->weapon_root : ObjectRef();
    weapon_set_ = weaponObj ? weaponObj->get_component<WeaponSet>() : nullptr;
    pivot_ = weaponObj ? weaponObj->get_component_in_parent<WeaponPivot>() : nullptr;
    if (!pivot_ && cam) pivot_ = cam->object().get_component_in_children<WeaponPivot>();
    NPCMgrObj = world().find_by_name("NPC Manager");
    registry_ = NPCMgrObj ? NPCMgrObj->get_component<CharacterRegistry>() : nullptr;

    std::vector<AudioSource*> sources;
    object().get_components(sources);
    aSources.assign(sources.begin(), sources.end());
    otherfx = sources.size() > 0 ? sources[0] : nullptr;
    hitmarkfx = sources.size() > 1 ? sources[1] : nullptr;

    // The framework's sights show the gun raised while this player is zoomed.
    if (Sights* s = sights_.get()) {
        Ref<FPSPlayer> self(this);
        s->zoomed_source = [self] { return self ? self->zoomed : false; };
    }

    note(cam != nullptr, "main camera");
    note(static_cast<bool>(sights_), "Sights");
    note(static_cast<bool>(input_), "PlayerInput");
    note(static_cast<bool>(movement_), "Movement");
    note(static_cast<bool>(mouse_look_), "MouseLook on the camera's parent");
    note(static_cast<bool>(menu_), "InGameMenu on the camera's parent");
    note(static_cast<bool>(rig_), "CameraRig on the camera");
    note(static_cast<bool>(weapon_set_), "WeaponSet on the weapon root");
    note(sources.size() >= 2, "two audio sources");
    if (!missing.empty())
        log("FPSPlayer on " + object().path() + ": missing " + missing + "; what needs them is skipped");
}

ObjectRef FPSPlayer::make_display(const TemplateRef& tpl, const char* what) {
    if (!tpl) {
        log("FPSPlayer on " + object().path() + ": no " + what);
        return {};
    }
    return world().instantiate(*tpl, Vec3::zero(), transform().rotation());
}

void FPSPlayer::fill_display(SceneObject* display, float points, Ref<VitalText>& text,
                             std::vector<Ref<VitalText>>& texts, Ref<ScreenText>& gui_text, const char* what) {
    text = Ref<VitalText>();
    texts.clear();
    gui_text = Ref<ScreenText>();
    if (!display) return;
    text = display->get_component<VitalText>();
    std::vector<VitalText*> found;
    display->get_components_in_children(found, true);
    texts.assign(found.begin(), found.end());
    if (!text || texts.size() < 2)
        log("FPSPlayer on " + object().path() + ": the " + what +
            " display should carry a VitalText on itself and one on a child; the missing ones are skipped");
    if (VitalText* t = text.get()) {
        t->value = points;
        gui_text = t->object().get_component<ScreenText>();
    }
    if (texts.size() > 1 && texts[1]) texts[1]->value = points;
}

void FPSPlayer::make_crosshair() {
    auto make = [this](const TemplateRef& tpl, const char* what, ObjectRef& instance_out,
                       Ref<ScreenTexture>& texture_out) {
        instance_out = ObjectRef();
        texture_out = Ref<ScreenTexture>();
        if (!tpl) {
            log("FPSPlayer on " + object().path() + ": no " + what);
            return;
        }
        SceneObject* o = world().instantiate(*tpl, {0.5f, 0.5f, 0}, transform().rotation());
        instance_out = o;
        texture_out = o ? o->get_component<ScreenTexture>() : nullptr;
        if (o && !texture_out) log("FPSPlayer on " + object().path() + ": " + what + " has no ScreenTexture");
    };
    make(CrosshairGuiObj, "CrosshairGuiObj", CrosshairGuiObjInstance, CrosshairGuiTexture);
    make(hitmarkerGuiObj, "hitmarkerGuiObj", hitmarkerGuiObjInstance, hitmarkerGuiTexture);
    if (ScreenTexture* c = CrosshairGuiTexture.get()) c->texture = aimingReticle;
    if (ScreenTexture* h = hitmarkerGuiTexture.get()) {
        h->texture = hitmarkerReticle;
        h->set_enabled(false);
    }

    pickupReticleColor.a = 0.5f;
    if (crosshairEnabled) {
        reticleColor.a = 0.25f;
        if (ScreenTexture* h = hitmarkerGuiTexture.get()) h->color = hitmarkerColor;
    } else {
        reticleColor.a = 0;
        if (ScreenTexture* c = CrosshairGuiTexture.get()) c->color = reticleColor;
        if (ScreenTexture* h = hitmarkerGuiTexture.get()) h->color = reticleColor;
    }
}

// ---------------------------------------------------------------------------
// Frame

void FPSPlayer::on_frame() {
    if (!started_) return;
    menu_key();
    pause_key();
    if (allowBulletTime) bullet_time();
    zoom_delay();
    regenerate();
    hunger();
    thirst();
    zoom_state();
    crosshair();
    use_edges();
    use_interaction();
    pickUpBtnState = !(input_ && input_->use_held());
}

void FPSPlayer::on_after_frame() {
    if (started_) crosshair_position();
}

void FPSPlayer::menu_key() {
    if (!input_ || !input_->menu_pressed()) return;
    if (menuDisplayed) {
        if (menu_) menu_->set_enabled(false);
        paused = false;
        menuDisplayed = false;
    } else {
        if (menu_) menu_->set_enabled(true);
        menuDisplayed = true;
    }
    if (clock().scale() > 0) {
        if (!paused) menuTime = clock().scale();
        clock().set_scale(0);
    } else {
        // Opened while paused: closing clears the pause, so it resumes at the paused speed
        // (menuTime would otherwise be stale or 0 and leave the game frozen).
        if (paused) menuTime = pauseTime;
        clock().set_scale(paused ? 0 : menuTime);
    }
}

void FPSPlayer::pause_key() {
    if (!input_ || !input_->pause_pressed() || menuDisplayed) return;
    if (clock().scale() > 0) {
        paused = true;
        pauseTime = clock().scale();
        clock().set_scale(0);
    } else {
        clock().set_scale(pauseTime);
        paused = false;
    }
}

void FPSPlayer::bullet_time() {
    if (input_ && input_->bullet_time_pressed()) {
        if (bulletTimeActive) {
            if (movement_) movement_->speed_multiplier = 1;
            bulletTimeActive = false;
        } else {
            if (movement_) movement_->speed_multiplier = std::max(1.0f, sloMoMoveSpeed);
            bulletTimeActive = true;
        }
    }

    const float scale = clock().scale();
    if (otherfx) otherfx->pitch = scale;
    if (hitmarkfx) hitmarkfx->pitch = scale;
    if (scale <= 0 || restarting) return;

    clock().set_fixed_step(initialFixedTime * scale);
    const float step = 3 * clock().delta();
    if (bulletTimeActive) {
        if (!bullettimefxstate) {
            if (otherfx && !enterBulletTimeFx.empty()) otherfx->play_once(enterBulletTimeFx);
            bullettimefxstate = true;
        }
        clock().set_scale(move_towards(scale, bulletTimeSpeed, step));
    } else {
        if (bullettimefxstate) {
            if (otherfx && !exitBulletTimeFx.empty()) otherfx->play_once(exitBulletTimeFx);
            if (movement_) movement_->speed_multiplier = 1;
            bullettimefxstate = false;
        }
        if (1 - std::fabs(scale) > 0.05f)
            clock().set_scale(move_towards(scale, 1, step));
        else
            clock().set_scale(1);
    }
}

void FPSPlayer::zoom_delay() {
    if (!sights_) return;
    switch (sights_->zoom_mode) {
        case 0: zoomDelay = 0; break;    // zoom only while held
        case 1: zoomDelay = 999; break;  // each press toggles
        case 2: zoomDelay = 0.4f; break;  // a tap toggles, a hold zooms while held
        default: break;
    }
}

void FPSPlayer::regenerate() {
    if (regenerateHealth && hitPoints < maxRegenHealth && now() > timeLastDamaged + healthRegenDelay)
        HealPlayer(healthRegenRate * clock().delta(), false);
}

void FPSPlayer::hunger() {
    if (!usePlayerHunger) {
        if (SceneObject* d = hungerGuiObjInstance.get()) d->set_active(false);
        return;
    }
    if (SceneObject* d = hungerGuiObjInstance.get()) d->set_active(true);
    if (now() > lastHungerTime + hungerInterval) UpdateHunger(1);
    // Only a living player starves: a tick between 0 and 1 health would send "Die" again.
    if (hungerPoints == maxHungerPoints && now() > lastStarveTime + starveInterval && hitPoints >= 1) {
        HealPlayer(starveDmgAmt, true);
        pain_flash(PainColor);
        if (hitPoints < 1) Die();
        timeLastDamaged = lastStarveTime = now();
    }
}

void FPSPlayer::thirst() {
    if (!usePlayerThirst) {
        if (SceneObject* d = thirstGuiObjInstance.get()) d->set_active(false);
        return;
    }
    if (SceneObject* d = thirstGuiObjInstance.get()) d->set_active(true);
    if (now() > lastThirstTime + thirstInterval) UpdateThirst(1);
    if (thirstPoints == maxThirstPoints && now() > lastThirstDmgTime + thirstDmgInterval && hitPoints >= 1) {
        HealPlayer(thirstDmgAmt, true);
        pain_flash(PainColor);
        if (hitPoints < 1) Die();
        timeLastDamaged = lastThirstDmgTime = now();
    }
}

void FPSPlayer::zoom_state() {
    const Weapon* w = weapon();
    const bool held = input_ && input_->zoom_held();
    const bool reloading = sights_ && sights_->reloading;
    const bool prone = movement_ && movement_->prone;
    const bool hidden = movement_ && movement_->weapon_hidden;
    const bool can_zoom = w && w->can_zoom;
    const float t = now();
    const float hold = zoomDelay * clock().scale();

    if (!held || !can_zoom || blockState || reloading || prone || hidden) {
        if (!held) blockState = false;
        if (!zoomEndState) {
            zoomEnd = t;
            zoomEndState = true;
            zoomStartState = false;
            if (t - zoomStart > hold) zoomed = false;  // a hold ends with its release
        }
    } else if (!zoomStartState) {
        zoomStart = t;
        zoomStartState = true;
        zoomEndState = false;
        if (zoomEnd - t < hold) {
            if (zoomed) {
                zoomed = false;
                start_sequence("ScopeOn", ScopeOn());
            } else {
                zoomed = true;
                start_sequence("ScopeOff", ScopeOff());
            }
        }
    }

    if (prone) {
        zoomEndState = true;
        zoomStartState = false;
        zoomed = false;
        if (!zoomBtnState) {
            zoomStopTime = t;
            zoomBtnState = true;
        }
    } else if (zoomed) {
        zoomBtnState = false;
    } else if (!zoomBtnState) {
        zoomStopTime = t;
        zoomBtnState = true;
    }
}

void FPSPlayer::crosshair() {
    ScreenTexture* cross = CrosshairGuiTexture.get();
    ScreenTexture* marker = hitmarkerGuiTexture.get();

    // 1. Rectangle, in the same frame the screen changes.
    const float width = static_cast<float>(screen_of(world()).width);
    const float size = width * crosshairSize;
    if (oldWidth != width || crossRect.width != size) {
        crossRect = {-size / 2, -size / 2, size, size};
        if (cross) cross->set_pixel_inset(crossRect);
        if (marker) marker->set_pixel_inset(crossRect);
        oldWidth = width;
    }

    // 2. Hitmarker.
    UpdateHitmarker();

    // 3. Visibility.
    const Weapon* w = weapon();
    const bool reloading = sights_ && sights_->reloading;
    const bool blocks = w && w->blocks;
    const bool third_person = rig_ && rig_->third_person;
    const bool may_show =
        (!reloading && (!zoomed || (dzAiming && !blocks) || (w && w->crosshair_while_zoomed))) || third_person;
    if (may_show) {
        const bool in_reload_step = w && w->in_reload_step();
        if (!in_reload_step && now() > zoomStopTime + 0.2f && !crosshairVisibleState) {
            if (cross) cross->set_enabled(true);
            crosshairVisibleState = true;
        }
    } else if (w && (w->melee_swing_delay == 0 || w->blocks) && !w->unarmed && crosshairVisibleState) {
        if (cross) cross->set_enabled(false);
        crosshairVisibleState = false;
    }

    // 4. Alpha.
    float alpha = 0;
    if (crosshairEnabled && w && w->aiming_crosshair) {
        alpha = 0.25f;
        if (const WeaponPivot* p = pivot_.get()) {
            if (!p->deadzone_zooming)
                alpha = p->deadzone_looking ? 0.5f : 0.25f;
            else if (first_person())
                alpha = zoomed ? 0.5f : (!p->sway_leading ? 0.0f : 0.25f);
        }
    }
    reticleColor.a = alpha;
    if (cross) cross->color = reticleColor;
}

void FPSPlayer::use_edges() {
    const bool held = input_ && input_->use_held();
    if (!held) {
        if (useState) {
            useReleaseTime = now();
            useState = false;
        }
    } else if (!useState) {
        usePressTime = now();
        objToPickup = hit.collider;
        useState = true;
    }
}

void FPSPlayer::use_interaction() {
    if (use_blocked()) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
        return;
    }

    const bool use_held = input_ && input_->use_held();
    if (cast_use_ray()) {
        Collider* collider = hit.collider.get();
        SceneObject& aimed = collider->object();

        // 3.1 Backstab: a living character seen from behind, with a melee weapon in hand.
        const Weapon* w = weapon();
        Character* ch = aimed.layer() == character_layer ? character_of(aimed) : nullptr;
        if (ch) AIComponent = ch;
        canBackstab = w && w->melee_swing_delay > 0 && ch && ch->player_behind() && ch->hit_points > 0;

        if (aimed.compare_tag("Usable")) {
            // 3.2 A short tap picks up what was aimed at when the control went down.
            if (pickUpBtnState && usePressTime - useReleaseTime < 0.4f && now() < usePressTime + 0.4f &&
                objToPickup.get() == collider) {
                aimed.send_message_upwards("PickUpItem", &object());
                aimed.send_message_upwards("ActivateObject");
                pickUpBtnState = false;
                if (movement_) movement_->cancel_sprint = true;
                usePressTime = -8;
                objToPickup = Ref<Collider>();
            }
            if (pickUpBtnState) pickupTex = pickup_picture(aimed);
            UpdateReticle(false);
        } else {
            // 3.3 Friendly characters take the follow order.
            objToPickup = Ref<Collider>();
            if (ch) {
                if (ch->faction == 1 && ch->follows_on_use && ch->enabled()) {
                    pickupTex = pickupReticle;
                    UpdateReticle(false);
                    if (pickUpBtnState && use_held) {
                        ch->Command();
                        pickUpBtnState = false;
                        if (movement_) movement_->cancel_sprint = true;
                    }
                } else {
                    UpdateReticle(true);
                }
            } else if (crosshairTextureState) {
                UpdateReticle(true);
            }
        }
        return;
    }

    // 4. Nothing in reach: a press sends the followers to the far point aimed at.
    canBackstab = false;
    if (crosshairTextureState) UpdateReticle(true);
    if (now() <= moveCommandedTime + 0.5f) return;
    const Transform* cam = mainCamTransform ? &mainCamTransform->transform() : nullptr;
    if (!cam) return;
    const Weapon* w = weapon();
    const Vec3 dir = first_person() && w ? w->look_direction : cam->forward();
    if (!cast(cam->position(), dir, 500, hit2)) return;
    const int layer = hit2.collider->object().layer();
    if ((layer == 10 || layer == 0) && pickUpBtnState && use_held) {
        if (registry_)
            registry_->send_followers_to(hit2.point);
        else
            log("FPSPlayer on " + object().path() + ": no character registry on \"NPC Manager\"; no move order");
        moveCommandedTime = now();
        pickUpBtnState = false;
    }
}

void FPSPlayer::crosshair_position() {
    Vec2 viewport{0.5f, 0.5f};
    const Weapon* w = weapon();
    Camera* cam = mainCamTransform ? mainCamTransform->get_component<Camera>() : nullptr;
    if ((mouse_look_ && mouse_look_->deadzone_aiming) || raycastCrosshair) {
        if (w && !w->unarmed && cam) {
            Vec3 aim;
            if (cast(cam->transform().position(), w->look_direction, 100, hit)) {
                aim = hit.point;
            } else {
                const Vec3 ahead = pivot_ ? pivot_->child_forward() : w->look_direction;
                aim = w->shot_origin + ahead * 2000;
            }
            camCrosshairPos = cam->world_to_screen(aim);
            const Screen screen = screen_of(world());
            viewport = {camCrosshairPos.x / static_cast<float>(screen.width),
                        camCrosshairPos.y / static_cast<float>(screen.height)};
        }
    }
    crosshairPos = {viewport.x, viewport.y, 0};
    if (SceneObject* o = CrosshairGuiObjInstance.get()) {
        const float f = std::clamp(clock().delta() * 20 * 4, 0.0f, 1.0f);
        o->transform().set_position(lerp(o->transform().position(), crosshairPos, f));
        if (SceneObject* m = hitmarkerGuiObjInstance.get()) m->transform().set_position(o->transform().position());
    }
    hitmarkerColor.a = 0.2f;
    if (ScreenTexture* m = hitmarkerGuiTexture.get()) m->color = hitmarkerColor;
}

// ---------------------------------------------------------------------------
// Operations

void FPSPlayer::ApplyDamage(float damage, SceneObject* attacker, bool isMeleeAttack) {
    // 1. Already dead.
    if (hitPoints < 1) {
        if (!showHpUnderZero) hitPoints = 0;
        return;
    }

    // 2. Block test.
    const Weapon* w = weapon();
    if (attacker && w && w->blocks && w->block_defence > 0 && zoomed &&
        ((w->block_melee_only && isMeleeAttack) || !w->block_melee_only) &&
        now() > w->last_shot_start + w->fire_interval) {
        const Vec3 dir = (attacker->transform().position() - transform().position()).normalized();
        blockAngle = dot(dir, transform().forward());
        if (blockAngle > w->block_coverage) {
            if (otherfx && !w->block_sound.empty()) otherfx->play_once(w->block_sound);
            SceneObject* burst = blockParticles.get();
            if (burst && mainCamTransform) {
                const Transform& cam = mainCamTransform->transform();
                const float reach =
                    blockParticlesPos + (rig_ ? rig_->zoom_distance + rig_->current_distance : 0.0f);
                burst->transform().set_position(cam.position() + cam.forward() * reach);
                // No particle system of our own: switching the burst off and on restarts
                // whatever it plays (its sounds and clips).
                burst->set_active(false);
                burst->set_active(true);
            }
            blockState = true;
            damage *= 1 - w->block_defence;
        }
    }

    // 3-4. Take the hit.
    timeLastDamaged = now();
    if (!invulnerable) hitPoints -= damage;
    update_health_display();

    // 5. Flash.
    if (!blockState) {
        painFadeColor = PainColor;
        painFadeColor.a = damage / 5;
        pain_flash(painFadeColor);
    }

    // 6. Pain sound.
    if (movement_ && movement_->holding_breath) {
        if (!painDrown.empty() && now() > gotHitTimer) play_pain(painDrown);
    } else if (!blockState && now() > gotHitTimer && !painBig.empty() && !painLittle.empty()) {
        play_pain(damage > 30 || hitPoints < 40 ? painBig : painLittle);
    }

    // 7. Camera kick.
    if (first_person()) camera_kick(damage);

    // 8. A blocking weapon's zoom is its block.
    if (w && w->blocks) {
        if (w->hit_cancels_block)
            zoomed = false;
        else
            blockState = false;
    }

    // 9.
    if (hitPoints < 1) Die();
}

void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (hitPoints < 1) return;
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0 && !isHungryThirsty) {
        // A harmful consumable hurts: its amount goes to ApplyDamage as damage, with
        // the pain that belongs to it (passing it on negative would heal).
        ApplyDamage(-healAmt, nullptr, false);
    } else {
        hitPoints += healAmt;
    }
    update_health_display();
}

void FPSPlayer::UpdateHunger(float hungerAmt) {
    if (hitPoints < 1) return;
    hungerPoints = std::clamp(hungerPoints + hungerAmt, 0.0f, maxHungerPoints);
    update_need_display(hungerPoints, HungerText2, HungerText, HungerGUIText);
    lastHungerTime = now();
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1) return;
    thirstPoints = std::clamp(thirstPoints + thirstAmt, 0.0f, maxThirstPoints);
    update_need_display(thirstPoints, ThirstText2, ThirstText, ThirstGUIText);
    lastThirstTime = now();
}

void FPSPlayer::Die() {
    bulletTimeActive = false;
    const AudioClip& sound = movement_ && movement_->drowning ? dieDrown : die;
    if (otherfx && !sound.empty()) otherfx->play_once(sound);
    if (movement_) {
        movement_->side_input = 0;
        movement_->forward_input = 0;
        movement_->cancel_sprint = true;
    }
    start_fade_out();
}

void FPSPlayer::RestartMap() {
    clock().set_scale(1);
    start_fade_out();
    restarting = true;
    if (movement_) {
        movement_->side_input = 0;
        movement_->forward_input = 0;
        movement_->cancel_sprint = true;
    }
    if (Weapon* w = weapon()) w->shooting = false;
}

void FPSPlayer::UpdateHitTime() {
    hitMarkerState = false;
    hitTime = now();
}

void FPSPlayer::UpdateHitmarker() {
    ScreenTexture* marker = hitmarkerGuiTexture.get();
    if (now() < hitTime + 0.3f) {
        const Weapon* w = weapon();
        const bool melee = w && (w->melee_swing_delay != 0 || w->melee_active);
        if (!hitMarkerState && !melee) {
            if (marker) marker->set_enabled(true);
            if (hitmarkfx && !hitMarker.empty()) hitmarkfx->play_once(hitMarker);
            hitMarkerState = true;
        }
    } else {
        hitMarkerState = false;
        if (marker) marker->set_enabled(false);
    }
}

void FPSPlayer::UpdateReticle(bool reticleType) {
    ScreenTexture* cross = CrosshairGuiTexture.get();
    if (reticleType) {
        if (cross) cross->texture = aimingReticle;
        crosshairTextureState = false;
    } else {
        if (cross) {
            cross->texture = pickupTex;
            cross->color = pickupReticleColor;
        }
        crosshairTextureState = true;
    }
}

// ---------------------------------------------------------------------------
// Timed sequences

Sequence FPSPlayer::ScopeOn() {
    co_await wait_seconds(0.2);
    if (SceneObject* s = scope.get()) s->set_active(true);
}

Sequence FPSPlayer::ScopeOff() {
    co_await wait_seconds(0.2);
    if (SceneObject* s = scope.get()) s->set_active(false);
}

Sequence FPSPlayer::ActivateBulletTime(float duration) {
    if (bulletTimeActive) co_return;
    bulletTimeActive = true;
    const float start = now();
    while (true) {
        if (now() > start + duration) {
            bulletTimeActive = false;
            co_return;
        }
        co_await wait_seconds(0.1);
    }
}

// ---------------------------------------------------------------------------
// Pieces

Color FPSPlayer::health_colour(float points, Color normal) {
    if (points <= 25) return Color::red();
    if (points <= 40) return Color::yellow();
    return normal;
}

Color FPSPlayer::need_colour(float points, Color normal) {
    if (points <= 65) return normal;
    if (points <= 85) return Color::yellow();
    return Color::red();
}

void FPSPlayer::update_health_display() {
    if (VitalText* t = HealthText.get()) t->value = hitPoints;
    if (HealthText2.size() > 1 && HealthText2[1]) HealthText2[1]->value = hitPoints;
    if (ScreenText* g = healthGuiText.get())
        g->material_color = health_colour(hitPoints, HealthText ? HealthText->normal_color : Color::white());
}

void FPSPlayer::update_need_display(float points, std::vector<Ref<VitalText>>& texts, Ref<VitalText>& text,
                                    Ref<ScreenText>& gui_text) {
    if (VitalText* t = text.get()) t->value = points;
    if (texts.size() > 1 && texts[1]) texts[1]->value = points;
    if (ScreenText* g = gui_text.get())
        g->material_color = need_colour(points, text ? text->normal_color : Color::white());
}

void FPSPlayer::pain_flash(Color tint) {
    if (!painFadeObj) return;
    SceneObject* o = world().instantiate(*painFadeObj);
    PainOverlay* overlay = o ? o->get_component<PainOverlay>() : nullptr;
    if (overlay)
        overlay->fade_in(tint, painTexture, 0.75f);
    else
        log("FPSPlayer on " + object().path() + ": painFadeObj has no PainOverlay");
}

void FPSPlayer::play_pain(const AudioClip& clip) {
    if (!otherfx) return;
    otherfx->set_clip(clip);
    otherfx->play_once(clip, 1);
    gotHitTimer = now() + random().range(0.5f, 0.75f);
}

void FPSPlayer::camera_kick(float damage) {
    SceneObject* cam = mainCamTransform.get();
    if (!cam) return;
    // Each of the two kick angles is 0 or at least 50 degrees either way.
    auto draw = [this] {
        int v = random().range(-100, 101);
        if (v >= 1 && v <= 49) return 50;
        if (v >= -49 && v <= -1) return -50;
        return v;
    };
    const int a = draw();
    const int b = draw();
    Transform& t = cam->transform();
    const Quat kick = Quat::euler(t.local_euler_angles() - Vec3{static_cast<float>(a), static_cast<float>(b), 0});
    float strength = damage / (painScreenKickAmt * 10);
    const Weapon* w = weapon();
    if (zoomed && !(w && w->blocks)) {
        log_line("GUN Select An Zoomed");
        strength /= 3;
    }
    const float fraction = std::clamp(blockState ? 0.025f : strength, 0.0f, 0.15f);
    t.set_local_rotation(Quat::slerp(t.local_rotation(), kick, fraction));
}

void FPSPlayer::start_fade_out() {
    if (!levelLoadFadeObj) {
        log("FPSPlayer on " + object().path() + ": no levelLoadFadeObj; no fade to black");
        return;
    }
    SceneObject* fade = world().instantiate(*levelLoadFadeObj);
    ScreenFade* f = fade ? fade->get_component<ScreenFade>() : nullptr;
    if (f)
        f->FadeOutToBlack(2);
    else
        log("FPSPlayer on " + object().path() + ": levelLoadFadeObj has no ScreenFade");
}

bool FPSPlayer::use_blocked() const {
    const Weapon* w = weapon();
    if (sights_ && sights_->reloading) return true;
    if (w && w->last_reload) return true;
    if (weapon_set_ && weapon_set_->switching) return true;
    if (movement_) {
        if (movement_->holding_object) return true;
        if (movement_->can_run && movement_->forward_input != 0) return true;
        if (now() <= movement_->last_sprint_stop + 0.4f) return true;
    }
    return false;
}

bool FPSPlayer::cast(Vec3 from, Vec3 dir, float length, RayHitRecord& into) const {
    into = RayHitRecord{};
    auto* physics = world().find_system<PhysicsSystem>();
    if (!physics) return false;
    auto found = physics->raycast(from, dir.normalized(), length, static_cast<std::uint32_t>(rayMask));
    if (!found) return false;
    into.point = found->point;
    into.collider = found->collider;
    return true;
}

bool FPSPlayer::cast_use_ray() {
    const Transform* cam = mainCamTransform ? &mainCamTransform->transform() : nullptr;
    if (!cam) {
        hit = RayHitRecord{};
        return false;
    }
    const float length = reachDistance + (movement_ ? movement_->player_height_mod : 0.0f);
    const Weapon* w = weapon();
    if (first_person()) return cast(cam->position(), w ? w->look_direction : cam->forward(), length, hit);
    const float back = rig_ ? rig_->zoom_distance + rig_->current_distance : 0.0f;
    return cast(cam->position() + cam->forward() * (back + 0.5f), cam->forward(), length, hit);
}

Character* FPSPlayer::character_of(SceneObject& o) const {
    if (Character* c = o.get_component<Character>()) return c;
    if (const CharacterPart* part = o.get_component<CharacterPart>()) return part->owner();
    return nullptr;
}

std::string FPSPlayer::pickup_picture(SceneObject& aimed) const {
    const Pickup* p = aimed.get_component<Pickup>();
    if (!p) return pickupReticle;
    const std::string& own = p->picture.empty() ? pickupReticle : p->picture;
    switch (p->kind) {
        case Pickup::Kind::weapon: {
            const Weapon* w = weapon_set_ ? weapon_set_->weapon(p->weapon_number) : nullptr;
            if (!w) return own;  // no such weapon: the plain picture (logged by the weapon set)
            const bool have = w->carried || w->drop_duplicates;
            if (weapon_set_->carried_total == weapon_set_->max_carried && w->counts_toward_total) {
                if (have) return p->remove_on_use ? own : noPickupReticle;
                return useSwapReticle ? swapReticle : own;
            }
            return have && !p->remove_on_use ? noPickupReticle : own;
        }
        case Pickup::Kind::health: return own;
        case Pickup::Kind::ammo: return p->picture.empty() ? pickupReticle : p->picture;
        default: return pickupReticle;
    }
}

Weapon* FPSPlayer::weapon() const { return Weapon::in_hand.get(); }

bool FPSPlayer::first_person() const { return !(rig_ && rig_->third_person); }

float FPSPlayer::now() const { return static_cast<float>(clock().now()); }

}  // namespace fh
