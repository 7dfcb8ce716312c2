/*
 * Runs the player's part of a scene: at start it finds the camera, input, weapon and menu
 * components around it and builds the displays, then each frame it turns key state into pause,
 * slow motion and zoom. Both frame hooks return until on_start has finished. Menu, pause and
 * bullet time share the clock's scale, so the two freezes run first and bullet_time leaves a
 * stopped clock alone. Zoom works on press and release edges kept in flags. References that were
 * not found are logged together and tested before use.
 */
#include "game/player/FPSPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/ScreenText.h"
#include "shooter/CameraRig.h"
#include "shooter/Character.h"
#include "shooter/CharacterRegistry.h"
#include "shooter/InGameMenu.h"
#include "shooter/MouseLook.h"
#include "shooter/Movement.h"
#include "shooter/PlayerInput.h"
#include "shooter/ScreenFade.h"
#include "shooter/Sights.h"
#include "shooter/VitalText.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponPivot.h"
#include "shooter/WeaponSet.h"

namespace fh {

// Set in on_start, not on creation; a later player's start replaces the earlier one.
Ref<FPSPlayer> FPSPlayer::instance;

namespace {
// Moves by at most max_step and lands exactly on the goal once it is within reach, so it cannot
// overshoot. With a step of 0.05 towards 0.3, 1 becomes 0.95 and 0.32 becomes 0.3.
float move_towards(float from, float to, float max_step) {
    if (std::fabs(to - from) <= max_step) return to;
    return from + (to > from ? max_step : -max_step);
}
}  // namespace

// The strings are the names these members are known by outside C++, so renaming a member must
// leave its string alone. References such as sights_ and input_ are not registered, because
// find_references looks them up anew.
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
        // find_references overwrites this whole group, so a value authored for one of them does
        // not outlive on_start.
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
        // Two operations carry names other than their methods: HealPlayer runs HealAmount, and
        // ApplyDamage above runs ApplyDamageAmount.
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
        // The children are detached before the root is destroyed, because the player is one of
        // them and would otherwise go with it. Siblings of the player are set free in the same
        // step.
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
    // Taken once as the base value. bullet_time multiplies this, not the current step, so repeated
    // scaling does not pile up.
    initialFixedTime = clock().fixed_step();
    usePressTime = 0;
    useReleaseTime = -8;

    // 6. Layers that never meet: the player (8) passes through its own weapons, pickups
    // and characters; characters (13) ignore the player's body.
    if (auto* physics = world().find_system<PhysicsSystem>()) {
        // The pair {12, 12} stops objects within layer 12 from hitting one another. The settings
        // go to the world's physics system, so they hold for everything on these layers, not just
        // for this player.
        static constexpr int pairs[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}};
        for (const auto& p : pairs) physics->set_layers_collide(p[0], p[1], false);
    } else {
        log("FPSPlayer on " + object().path() + ": no physics; the layer pairs stay as they are");
    }

    // 7. Fade in from black.
    if (levelLoadFadeObj) {
        SceneObject* fade = world().instantiate(*levelLoadFadeObj);
        // A failed instantiate and an object without a ScreenFade both end in the same log line.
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
    // The display is built and filled even when health is not to be shown; only its object is
    // switched off afterwards.
    if (!showHealth)
        if (SceneObject* d = healthGuiObjInstance.get()) d->set_active(false);

    // 11. Hunger and thirst displays.
    if (usePlayerHunger) {
        // Unlike health, hunger and thirst get no display here when they are switched off.
        hungerGuiObjInstance = make_display(hungerGuiObj, "hungerGuiObj");
        fill_display(hungerGuiObjInstance.get(), hungerPoints, HungerText, HungerText2, HungerGUIText, "hunger");
    }
    if (usePlayerThirst) {
        thirstGuiObjInstance = make_display(thirstGuiObj, "thirstGuiObj");
        fill_display(thirstGuiObjInstance.get(), thirstPoints, ThirstText, ThirstText2, ThirstGUIText, "thirst");
    }
    // Set last, so the frame hooks never work with half-resolved references or displays that are
    // still to be made.
    started_ = true;
}

// Works outwards from the main camera, so the order matters: the camera gives the rig, the rig the
// weapon root, and that the weapon set and pivot. Without a camera all of these stay empty, and
// the log names the main camera, MouseLook, InGameMenu, CameraRig and WeaponSet, besides whatever
// the player's own object lacks.
void FPSPlayer::find_references() {
    std::string missing;
    // Joins the names of absent parts with commas, so a scene with several gaps gives a single log
    // line.
    auto note = [&missing](bool ok, const char* what) {
        if (!ok) missing += missing.empty() ? what : std::string(", ") + what;
    };

    Camera* cam = Camera::main(world());
    mainCamTransform = cam ? &cam->object() : nullptr;
    sights_ = object().get_component<Sights>();
    input_ = object().get_component<PlayerInput>();
    movement_ = object().get_component<Movement>();
    // Read after the template root has been dissolved: a camera that hung directly under that root
    // has no parent by now, and so no MouseLook or InGameMenu.
    SceneObject* cam_parent = cam ? cam->object().parent() : nullptr;
    mouse_look_ = cam_parent ? cam_parent->get_component<MouseLook>() : nullptr;
    menu_ = cam_parent ? cam_parent->get_component<InGameMenu>() : nullptr;
    rig_ = cam ? cam->object().get_component<CameraRig>() : nullptr;
    weaponObj = rig_ ? rig_->weapon_root : ObjectRef();
    weapon_set_ = weaponObj ? weaponObj->get_component<WeaponSet>() : nullptr;
    pivot_ = weaponObj ? weaponObj->get_component_in_parent<WeaponPivot>() : nullptr;
    // Second try, for a weapon root that is missing or has no pivot at or above it. A pivot that
    // is still not found is not reported below.
    if (!pivot_ && cam) pivot_ = cam->object().get_component_in_children<WeaponPivot>();
    // Looked up by name, so renaming that object in a scene leaves registry_ empty; this is not
    // reported below either.
    NPCMgrObj = world().find_by_name("NPC Manager");
    registry_ = NPCMgrObj ? NPCMgrObj->get_component<CharacterRegistry>() : nullptr;

    std::vector<AudioSource*> sources;
    object().get_components(sources);
    aSources.assign(sources.begin(), sources.end());
    // The order of the AudioSource components on the player decides their roles. With a single
    // source hitmarkfx is null and the log asks for two.
    otherfx = sources.size() > 0 ? sources[0] : nullptr;
    hitmarkfx = sources.size() > 1 ? sources[1] : nullptr;

    // The framework's sights show the gun raised while this player is zoomed.
    if (Sights* s = sights_.get()) {
        // Sights keeps this callback and may call it after the player is gone. Capturing a Ref
        // instead of the bare pointer lets it answer false then.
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

// An unset template is logged under its field's name and gives an empty reference, so scene start
// carries on without that display.
ObjectRef FPSPlayer::make_display(const TemplateRef& tpl, const char* what) {
    if (!tpl) {
        log("FPSPlayer on " + object().path() + ": no " + what);
        return {};
    }
    return world().instantiate(*tpl, Vec3::zero(), transform().rotation());
}

// ---------------------------------------------------------------------------
// Frame

void FPSPlayer::on_frame() {
    if (!started_) return;
    // The keys that stop or restart the clock come first, so bullet_time sees this frame's scale.
    // zoom_delay has to precede zoom_state, which reads the zoomDelay it sets.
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
    // Written last, so the steps above still see the previous frame's value. It is true while the
    // use key is up, and also when there is no PlayerInput.
    pickUpBtnState = !(input_ && input_->use_held());
}

void FPSPlayer::on_after_frame() {
    if (!started_) return;
    crosshair_position();
    crosshair_under_panels();
}

// Toggles the menu and the clock together. Closing clears paused before the clock is touched, so
// the lower half then restores menuTime. The clock stops and resumes even when no InGameMenu was
// found.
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
    // The clock's own state picks the branch. Opened at scale 1, menuTime becomes 1 and the clock
    // 0; closing finds 0 and sets 1. Opened over a pause taken at 0.5, menuTime becomes 0.5 and
    // the clock stays at 0 until closing sets 0.5.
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
    // Ignored while the menu is up, so the menu alone decides when the clock restarts.
    if (!input_ || !input_->pause_pressed() || menuDisplayed) return;
    if (clock().scale() > 0) {
        paused = true;
        // Saved before the clock is zeroed; the other way round it would store 0 and the next
        // press could not resume. A pause during slow motion resumes at the slowed scale.
        pauseTime = clock().scale();
        clock().set_scale(0);
    } else {
        clock().set_scale(pauseTime);
        paused = false;
    }
}

// Works in two halves: the key flips bulletTimeActive, then the clock is moved towards the speed
// that flag asks for. ActivateBulletTime sets the same flag, so both ways in share the ramp and
// the sounds. on_frame skips this method when allowBulletTime is off, and the flag then has no
// effect on the clock.
void FPSPlayer::bullet_time() {
    if (input_ && input_->bullet_time_pressed()) {
        if (bulletTimeActive) {
            if (movement_) movement_->speed_multiplier = 1;
            bulletTimeActive = false;
        } else {
            // Slow motion never slows movement further through this factor: an authored 0.5 gives
            // 1, while 1.5 is used as it is. ActivateBulletTime does not raise it.
            if (movement_) movement_->speed_multiplier = std::max(1.0f, sloMoMoveSpeed);
            bulletTimeActive = true;
        }
    }

    const float scale = clock().scale();
    // Set ahead of the return below, so the pitch also follows the clock down to 0 when the game
    // is frozen.
    if (otherfx) otherfx->pitch = scale;
    if (hitmarkfx) hitmarkfx->pitch = scale;
    // A stopped clock belongs to the menu or the pause. Going on would set the fixed step to 0 and
    // could let the ramp move the clock off the 0 they chose.
    if (scale <= 0 || restarting) return;

    // The physics step shrinks with the clock, so slow motion stays as finely stepped as full
    // speed: a base of 0.02 s at scale 0.5 gives 0.01 s. A scale set further down reaches the step
    // on the next frame.
    clock().set_fixed_step(initialFixedTime * scale);
    // Three units of scale per second of game time, so the ramp itself slows with the clock. A
    // delta of 0.02 s allows a change of 0.06, taking 1 to 0.94.
    const float step = 3 * clock().delta();
    if (bulletTimeActive) {
        // bullettimefxstate remembers the last change that was announced, so the sound plays once
        // on entry and not every frame, whichever way the flag was set.
        if (!bullettimefxstate) {
            if (otherfx && !enterBulletTimeFx.empty()) otherfx->play_once(enterBulletTimeFx);
            bullettimefxstate = true;
        }
        clock().set_scale(move_towards(scale, bulletTimeSpeed, step));
    } else {
        if (bullettimefxstate) {
            if (otherfx && !exitBulletTimeFx.empty()) otherfx->play_once(exitBulletTimeFx);
            // Needed besides the reset at the key, because bullet time can also end through
            // ActivateBulletTime, which clears only the flag.
            if (movement_) movement_->speed_multiplier = 1;
            bullettimefxstate = false;
        }
        // Close to normal speed the clock snaps to 1: 0.94 is 0.06 away and still steps, 0.96 goes
        // straight to 1. A scale above 1 is also set to 1 at once.
        if (1 - std::fabs(scale) > 0.05f)
            clock().set_scale(move_towards(scale, 1, step));
        else
            clock().set_scale(1);
    }
}

// Read every frame, so a changed zoom mode counts at once. Without Sights, or with a mode outside
// 0 to 2, the last delay stays.
void FPSPlayer::zoom_delay() {
    if (!sights_) return;
    switch (sights_->zoom_mode) {
        case 0: zoomDelay = 0; break;    // zoom only while held
        case 1: zoomDelay = 999; break;  // each press toggles
        case 2: zoomDelay = 0.4f; break;  // a tap toggles, a hold zooms while held
        default: break;
    }
}

// Turns the held button into press and release edges. zoomStartState and zoomEndState are latches
// that release each other, so a press and its release are each handled once, however many frames
// the button stays down. The last part records when zooming stopped.
void FPSPlayer::zoom_state() {
    const Weapon* w = weapon();
    const bool held = input_ && input_->zoom_held();
    const bool reloading = sights_ && sights_->reloading;
    const bool prone = movement_ && movement_->prone;
    const bool hidden = movement_ && movement_->weapon_hidden;
    const bool can_zoom = w && w->can_zoom;
    const float t = now();
    // The threshold shrinks with the clock, as do the times it is compared with: the 0.4 s tap
    // limit becomes 0.2 s at half speed and feels the same to the player.
    const float hold = zoomDelay * clock().scale();

    // Whatever forbids zooming counts as letting go, even with the button down. Once a reload ends
    // with the button still held, the other branch takes it for a new press.
    if (!held || !can_zoom || blockState || reloading || prone || hidden) {
        // Only a real release clears the block, so a button held through it cannot zoom until it
        // is pressed again.
        if (!held) blockState = false;
        if (!zoomEndState) {
            zoomEnd = t;
            zoomEndState = true;
            zoomStartState = false;
            // The time since the press decides. With the 0.4 s delay at normal speed, a release
            // after 0.2 s leaves the zoom on and one after 0.6 s ends it. A delay of 0 ends it on
            // any later release, and 999 in practice on none.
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

    // Lying prone overrides whatever the button did above. Clearing zoomStartState means a button
    // still held on standing up counts as a new press.
    if (prone) {
        zoomEndState = true;
        zoomStartState = false;
        zoomed = false;
        // zoomBtnState marks the stop as already recorded, so zoomStopTime keeps the moment
        // zooming ended instead of moving on with every frame.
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

// ---------------------------------------------------------------------------
// Operations

// ---------------------------------------------------------------------------
// Timed sequences

Sequence FPSPlayer::ScopeOn() {
    co_await wait_seconds(0.2);
    // Fetched after the wait, since the scope object may have gone in the meantime.
    if (SceneObject* s = scope.get()) s->set_active(true);
}

Sequence FPSPlayer::ScopeOff() {
    co_await wait_seconds(0.2);
    if (SceneObject* s = scope.get()) s->set_active(false);
}

// Switches slow motion on for a set time through the flag alone; bullet_time does the ramp and
// sounds on its next run. If it is already active the call ends at once, so it neither extends nor
// restarts the current one.
Sequence FPSPlayer::ActivateBulletTime(float duration) {
    if (bulletTimeActive) co_return;
    bulletTimeActive = true;
    const float start = now();
    while (true) {
        // Checked about every 0.1 s, so the end comes slightly late: started at 10 with a duration
        // of 2, the flag drops at the first check past 12.
        if (now() > start + duration) {
            bulletTimeActive = false;
            co_return;
        }
        co_await wait_seconds(0.1);
    }
}

// ---------------------------------------------------------------------------
// Pieces

Weapon* FPSPlayer::weapon() const { return Weapon::in_hand.get(); }

// Without a rig the view counts as first person.
bool FPSPlayer::first_person() const { return !(rig_ && rig_->third_person); }

// zoom_state and ActivateBulletTime both take their time from here, so their stamps and
// comparisons share one clock and one precision.
float FPSPlayer::now() const { return static_cast<float>(clock().now()); }

}  // namespace fh
