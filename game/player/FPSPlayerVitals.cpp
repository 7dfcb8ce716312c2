// The player's vitals: damage, healing, hunger, thirst, their displays, death.
#include "game/player/FPSPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/ScreenText.h"
#include "shooter/CameraRig.h"
#include "shooter/Movement.h"
#include "shooter/PainOverlay.h"
#include "shooter/ScreenFade.h"
#include "shooter/VitalText.h"
#include "shooter/Weapon.h"

namespace fh {

// ---------------------------------------------------------------------------
// Frame: the needs wear down and health comes back

void FPSPlayer::regenerate() {
    // The rate is hit points per second, since it is multiplied by the frame time. The last tick
    // may pass maxRegenHealth slightly, because HealPlayer() caps only at maximumHitPoints. A dead
    // player also passes this test, but HealPlayer() turns the call away, so nobody is revived.
    if (regenerateHealth && hitPoints < maxRegenHealth && now() > timeLastDamaged + healthRegenDelay)
        HealPlayer(healthRegenRate * clock().delta(), false);
}

// Hunger counts upwards: UpdateHunger(1) adds a point and stamps lastHungerTime, which starts the
// next interval. Damage begins only at the maximum and then runs on its own timer, lastStarveTime.
void FPSPlayer::hunger() {
    if (!usePlayerHunger) {
        if (SceneObject* d = hungerGuiObjInstance.get()) d->set_active(false);
        return;
    }
    if (SceneObject* d = hungerGuiObjInstance.get()) d->set_active(true);
    if (now() > lastHungerTime + hungerInterval) UpdateHunger(1);
    // Only a living player starves: a tick between 0 and 1 health would send "Die" again.
    if (hungerPoints == maxHungerPoints && now() > lastStarveTime + starveInterval && hitPoints >= 1) {
        // The amount is added as it stands, so a negative starveDmgAmt takes health. Passing true
        // keeps it out of ApplyDamage(), with its block test, pain sound and camera kick; the
        // flash and the death check therefore follow here.
        HealPlayer(starveDmgAmt, true);
        pain_flash(PainColor);
        if (hitPoints < 1) Die();
        // HealPlayer() does not stamp timeLastDamaged on this path, so it is done here; otherwise
        // regenerate() would ignore the loss and could heal it straight back.
        timeLastDamaged = lastStarveTime = now();
    }
}

// Works like hunger() on its own points and timers, so both needs can hurt at once. If one has
// already killed the player, the health test below keeps the other from calling Die() again.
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

// ---------------------------------------------------------------------------
// Operations

void FPSPlayer::ApplyDamage(float damage, SceneObject* attacker, bool isMeleeAttack) {
    // 1. Already dead.
    if (hitPoints < 1) {
        // Below 1 counts as dead, so a further hit changes nothing but the number: -12 becomes 0
        // unless showHpUnderZero is set.
        if (!showHpUnderZero) hitPoints = 0;
        return;
    }

    // 2. Block test.
    const Weapon* w = weapon();
    // A block needs an attacker, so harm that HealPlayer() passes on with nullptr is never
    // blocked. The weapon must also be zoomed and past the fire interval of its last shot.
    if (attacker && w && w->blocks && w->block_defence > 0 && zoomed &&
        ((w->block_melee_only && isMeleeAttack) || !w->block_melee_only) &&
        now() > w->last_shot_start + w->fire_interval) {
        const Vec3 dir = (attacker->transform().position() - transform().position()).normalized();
        // For unit vectors this is the cosine of the angle between the player's facing and the
        // attacker: 1 is straight ahead, 0 is to the side. A block_coverage of 0.5 blocks
        // attackers within 60° of straight ahead.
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
            // The defence is the share of damage removed: 30 damage against 0.8 leaves 6. The
            // reduced figure is what every later step uses.
            damage *= 1 - w->block_defence;
        }
    }

    // 3-4. Take the hit.
    timeLastDamaged = now();
    // Invulnerability saves only the hit points; the flash, sound and kick still follow, and the
    // regeneration delay has already restarted.
    if (!invulnerable) hitPoints -= damage;
    update_health_display();

    // 5. Flash.
    if (!blockState) {
        painFadeColor = PainColor;
        // The flash grows with the damage: 2 points give an alpha of 0.4, and 5 points reach 1.
        painFadeColor.a = damage / 5;
        pain_flash(painFadeColor);
    }

    // 6. Pain sound.
    if (movement_ && movement_->holding_breath) {
        // Holding breath claims this branch even when painDrown is empty, so the ordinary cries
        // stay silent then.
        if (!painDrown.empty() && now() > gotHitTimer) play_pain(painDrown);
    } else if (!blockState && now() > gotHitTimer && !painBig.empty() && !painLittle.empty()) {
        // hitPoints is already reduced here: a 10-point hit on 45 health leaves 35 and plays
        // painBig, though the hit itself is small.
        play_pain(damage > 30 || hitPoints < 40 ? painBig : painLittle);
    }

    // 7. Camera kick.
    if (first_person()) camera_kick(damage);

    // 8. A blocking weapon's zoom is its block.
    if (w && w->blocks) {
        // Dropping the zoom ends the block, as the block test needs zoomed. Otherwise the zoom
        // stays and blockState is reset, which must wait until the flash, sound and kick above
        // have read it.
        if (w->hit_cancels_block)
            zoomed = false;
        else
            blockState = false;
    }

    // 9.
    if (hitPoints < 1) Die();
}

// Raises or lowers health for regeneration, consumables and the two needs. The cap is tested
// first, so 95 plus 10 with a maximum of 100 gives 100. The direct addition can take health below
// 1 without calling Die(); hunger() and thirst() check for that themselves.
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
    // Clamping lands exactly on the maximum, which the equality test in hunger() relies on: 99.5
    // plus 1 with a maximum of 100 becomes 100. A negative amount feeds the player.
    hungerPoints = std::clamp(hungerPoints + hungerAmt, 0.0f, maxHungerPoints);
    update_need_display(hungerPoints, HungerText2, HungerText, HungerGUIText);
    lastHungerTime = now();
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1) return;
    thirstPoints = std::clamp(thirstPoints + thirstAmt, 0.0f, maxThirstPoints);
    update_need_display(thirstPoints, ThirstText2, ThirstText, ThirstGUIText);
    // Drinking stamps the timer too, so the next point of thirst comes a full thirstInterval
    // later.
    lastThirstTime = now();
}

// There is no guard against a second call, which would play the sound and create a fade again. The
// callers here test that the player was alive before the harm and is below 1 after it.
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
    // Restores normal speed first, so a restart from a pause or slow motion does not carry that
    // scale along.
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

// ---------------------------------------------------------------------------
// Pieces

void FPSPlayer::fill_display(SceneObject* display, float points, Ref<VitalText>& text,
                             std::vector<Ref<VitalText>>& texts, Ref<ScreenText>& gui_text, const char* what) {
    // The old references are dropped before the null test, so refilling with no display leaves
    // nothing stale; the update functions skip empty references.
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
    // Slot 1 is the second text beside the display's own. The update functions write the same
    // slot, hence the size test there as well.
    if (texts.size() > 1 && texts[1]) texts[1]->value = points;
}

// Both limits are inclusive: 25 is red, 26 to 40 yellow, 41 normal.
Color FPSPlayer::health_colour(float points, Color normal) {
    if (points <= 25) return Color::red();
    if (points <= 40) return Color::yellow();
    return normal;
}

// The scale runs the other way from health, as high points are bad: 65 is normal, 85 yellow, 86
// red.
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
    // Further cries wait for a random 0.5 to 0.75 s. The timer is tested by ApplyDamage(), not
    // here.
    gotHitTimer = now() + random().range(0.5f, 0.75f);
}

void FPSPlayer::camera_kick(float damage) {
    SceneObject* cam = mainCamTransform.get();
    if (!cam) return;
    // Each of the two kick angles is 0 or at least 50 degrees either way.
    auto draw = [this] {
        int v = random().range(-100, 101);
        // Small rolls are pushed outwards: 7 becomes 50 and -12 becomes -50, while 0 stays.
        if (v >= 1 && v <= 49) return 50;
        if (v >= -49 && v <= -1) return -50;
        return v;
    };
    const int a = draw();
    const int b = draw();
    Transform& t = cam->transform();
    const Quat kick = Quat::euler(t.local_euler_angles() - Vec3{static_cast<float>(a), static_cast<float>(b), 0});
    // Sets how far the view turns towards the kick. With painScreenKickAmt 16, 20 damage gives
    // 0.125; 40 gives 0.25, which the clamp below cuts to 0.15. A blocked hit ignores this and
    // uses 0.025.
    float strength = damage / (painScreenKickAmt * 10);
    const Weapon* w = weapon();
    // Aiming cuts the kick to a third, but not with a blocking weapon, whose zoom is its guard and
    // not an aim.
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

}  // namespace fh
