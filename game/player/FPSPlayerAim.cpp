// The player's crosshair, hitmarker and the use ray: what is aimed at and what a use does.
#include "game/player/FPSPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/CameraSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/ScreenTexture.h"
#include "game/hunt/GameManager.h"
#include "shooter/CameraRig.h"
#include "shooter/Character.h"
#include "shooter/CharacterPart.h"
#include "shooter/CharacterRegistry.h"
#include "shooter/MouseLook.h"
#include "shooter/Movement.h"
#include "shooter/Pickup.h"
#include "shooter/ShotRay.h"  // character_layer
#include "shooter/PlayerInput.h"
#include "shooter/Sights.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponPivot.h"
#include "shooter/WeaponSet.h"

namespace fh {

namespace {
// Falls back to a default-constructed Screen when the world has no CameraSystem, so callers need
// no null test of their own.
Screen screen_of(World& world) {
    if (auto* cameras = world.find_system<CameraSystem>()) return cameras->screen();
    return Screen{};
}
}  // namespace

// ---------------------------------------------------------------------------
// Frame

void FPSPlayer::make_crosshair() {
    // Both outputs are emptied first, so a missing template leaves empty references. The rest of
    // the crosshair code tests for those and carries on without the element.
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

    // Takes effect in UpdateReticle(false), which copies the whole colour to the crosshair.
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

// Writes the crosshair's colour on every call. The pickup tint from UpdateReticle(false) therefore
// lasts only if that runs later in the same frame, as it does from use_interaction.
void FPSPlayer::crosshair() {
    ScreenTexture* cross = CrosshairGuiTexture.get();
    ScreenTexture* marker = hitmarkerGuiTexture.get();

    // 1. Rectangle, in the same frame the screen changes.
    const float width = static_cast<float>(screen_of(world()).width);
    const float size = width * crosshairSize;
    // The inset is centred on the element: 1920 pixels at 0.05 gives a size of 96 and an offset of
    // -48 both ways. The second test catches a change of crosshairSize while the screen width
    // stays the same.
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
    // Third person overrides everything, even a reload. In first person a reload hides the
    // crosshair, and a zoom does too unless deadzone aiming is on with a weapon that does not
    // block, or the weapon asks for a crosshair while zoomed.
    const bool may_show =
        (!reloading && (!zoomed || (dzAiming && !blocks) || (w && w->crosshair_while_zoomed))) || third_person;
    if (may_show) {
        const bool in_reload_step = w && w->in_reload_step();
        // The crosshair returns only once 0.2 s have passed since zoomStopTime.
        // crosshairVisibleState limits the enable call to the change itself.
        if (!in_reload_step && now() > zoomStopTime + 0.2f && !crosshairVisibleState) {
            if (cross) cross->set_enabled(true);
            // Hiding has its own condition: with no weapon, while unarmed, or with a swinging
            // weapon that does not block, the crosshair stays as it was even though may_show is
            // false.
            crosshairVisibleState = true;
        }
    } else if (w && (w->melee_swing_delay == 0 || w->blocks) && !w->unarmed && crosshairVisibleState) {
        if (cross) cross->set_enabled(false);
        crosshairVisibleState = false;
    }

    // 4. Alpha.
    float alpha = 0;
    // When this test fails alpha stays 0, so the element can be enabled and still be invisible.
    if (crosshairEnabled && w && w->aiming_crosshair) {
        alpha = 0.25f;
        if (const WeaponPivot* p = pivot_.get()) {
            // While the pivot is not in deadzone zooming, only deadzone_looking picks between 0.5
            // and 0.25. During deadzone zooming in first person, a zoomed view gets 0.5 and an
            // unzoomed one shows the crosshair only while sway leads. In third person the 0.25 set
            // above stands.
            if (!p->deadzone_zooming)
                alpha = p->deadzone_looking ? 0.5f : 0.25f;
            else if (first_person())
                alpha = zoomed ? 0.5f : (!p->sway_leading ? 0.0f : 0.25f);
        }
    }
    reticleColor.a = alpha;
    if (cross) cross->color = reticleColor;
}

// Turns the held control into one press and one release time. It has to run before
// use_interaction, which reads both times, and it takes the collider from the ray cast before this
// frame's use ray.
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

// Does at most one thing per press: a pick-up, a follow order or a move order each clears
// pickUpBtnState, and each requires it to be set.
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
        // Kept after the ray moves on, so AIComponent may name a character no longer aimed at.
        if (ch) AIComponent = ch;
        canBackstab = w && w->melee_swing_delay > 0 && ch && ch->player_behind() && ch->hit_points > 0;

        if (aimed.compare_tag("Usable")) {
            // 3.2 A short tap picks up what was aimed at when the control went down.
            if (pickUpBtnState && usePressTime - useReleaseTime < 0.4f && now() < usePressTime + 0.4f &&
                objToPickup.get() == collider) {
                // A press long after the last release fails the first time test while held:
                // released at 10.0 and pressed at 20.0 gives 10. Letting go at 20.2 makes it -0.2,
                // so the pick-up fires if that is seen before 20.4. A second press within 0.4 s of
                // a release passes at once.
                aimed.send_message_upwards("PickUpItem", &object());
                aimed.send_message_upwards("ActivateObject");
                pickUpBtnState = false;
                if (movement_) movement_->cancel_sprint = true;
                // Puts the press outside the 0.4 s window, so the same tap cannot pick up a second
                // time.
                usePressTime = -8;
                objToPickup = Ref<Collider>();
            }
            // Skipped in the frame of a pick-up, because the flag was just cleared. pickupTex then
            // keeps its last picture instead of being chosen again from an object that was just
            // taken.
            if (pickUpBtnState) pickupTex = pickup_picture(aimed);
            UpdateReticle(false);
        } else {
            // 3.3 Friendly characters take the follow order.
            objToPickup = Ref<Collider>();
            if (ch) {
                if (ch->faction == 1 && ch->follows_on_use && ch->enabled()) {
                    pickupTex = pickupReticle;
                    UpdateReticle(false);
                    // Unlike a pick-up, the order does not wait for a short tap; it goes out as
                    // soon as the control is held.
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
    // At least half a second passes between move orders, and the long ray is not cast during that
    // wait.
    if (now() <= moveCommandedTime + 0.5f) return;
    const Transform* cam = mainCamTransform ? &mainCamTransform->transform() : nullptr;
    if (!cam) return;
    const Weapon* w = weapon();
    const Vec3 dir = first_person() && w ? w->look_direction : cam->forward();
    // Uses hit2 so that hit keeps the empty result of the use ray that just missed.
    if (!cast(cam->position(), dir, 500, hit2)) return;
    const int layer = hit2.collider->object().layer();
    // rayMask must contain these layers too, or the ray passes through them: 1025 is 1024 + 1, the
    // bits of layers 10 and 0.
    if ((layer == 10 || layer == 0) && pickUpBtnState && use_held) {
        if (registry_)
            registry_->send_followers_to(hit2.point);
        else
            log("FPSPlayer on " + object().path() + ": no character registry on \"NPC Manager\"; no move order");
        moveCommandedTime = now();
        pickUpBtnState = false;
    }
}

// Starts from the screen centre and leaves it only when aiming calls for it and an armed weapon
// and a camera exist. The crosshair thus glides back to the middle when those conditions end.
void FPSPlayer::crosshair_position() {
    Vec2 viewport{0.5f, 0.5f};
    const Weapon* w = weapon();
    Camera* cam = mainCamTransform ? mainCamTransform->get_component<Camera>() : nullptr;
    if ((mouse_look_ && mouse_look_->deadzone_aiming) || raycastCrosshair) {
        if (w && !w->unarmed && cam) {
            Vec3 aim;
            // Overwrites the shared hit record, so a press handled next frame remembers what this
            // 100 m ray met. The pick-up still requires the shorter use ray to meet the same
            // collider.
            if (cast(cam->transform().position(), w->look_direction, 100, hit)) {
                aim = hit.point;
            } else {
                const Vec3 ahead = pivot_ ? pivot_->child_forward() : w->look_direction;
                // After a miss, a point 2000 m ahead stands in for the aim point, so there is
                // still a direction to project.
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
        // The factor is 80 times the frame time: 0.8 at 100 frames a second, and a full jump from
        // 80 downwards. The clamp keeps a long frame from overshooting the target.
        const float f = std::clamp(clock().delta() * 20 * 4, 0.0f, 1.0f);
        o->transform().set_position(lerp(o->transform().position(), crosshairPos, f));
        // Copies the smoothed position, not the target, so the two elements stay on top of each
        // other.
        if (SceneObject* m = hitmarkerGuiObjInstance.get()) m->transform().set_position(o->transform().position());
    }
    hitmarkerColor.a = 0.2f;
    if (ScreenTexture* m = hitmarkerGuiTexture.get()) m->color = hitmarkerColor;
}

void FPSPlayer::crosshair_under_panels() {
    // The crosshair and hit marker belong to the running hunt's view: a panel over it (the
    // objective, pause, the end) hides them. Their objects, so the enabled flags stay ours.
    const GameManager* hunt = GameManager::instance.get();
    // Without a GameManager nothing counts as covering the view, and both elements stay shown.
    const bool shown = !(hunt && hunt->PanelOverHunt());
    for (const ObjectRef* r : {&CrosshairGuiObjInstance, &hitmarkerGuiObjInstance})
        if (SceneObject* o = r->get(); o && o->active_self() != shown) o->set_active(shown);
}

// ---------------------------------------------------------------------------
// Operations

void FPSPlayer::UpdateHitTime() {
    // Clearing the flag lets a new hit play its sound again even while the marker of the previous
    // one is still up.
    hitMarkerState = false;
    hitTime = now();
}

void FPSPlayer::UpdateHitmarker() {
    ScreenTexture* marker = hitmarkerGuiTexture.get();
    // The marker stays for 0.3 s after the last hit. hitTime starts at -10, so none appears at
    // scene start.
    if (now() < hitTime + 0.3f) {
        const Weapon* w = weapon();
        const bool melee = w && (w->melee_swing_delay != 0 || w->melee_active);
        // Melee hits show no marker and leave the flag clear. Otherwise the flag keeps the sound
        // to one play per reported hit.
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

// True restores the aiming picture, false shows pickupTex, which the caller must have chosen
// beforehand. The true branch leaves the colour alone; crosshair() sets it again on its next run.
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
// Pieces

bool FPSPlayer::use_blocked() const {
    const Weapon* w = weapon();
    if (sights_ && sights_->reloading) return true;
    if (w && w->last_reload) return true;
    if (weapon_set_ && weapon_set_->switching) return true;
    if (movement_) {
        if (movement_->holding_object) return true;
        // Running with forward input blocks use, and so do the 0.4 s after a sprint stops.
        if (movement_->can_run && movement_->forward_input != 0) return true;
        if (now() <= movement_->last_sprint_stop + 0.4f) return true;
    }
    return false;
}

// The record is cleared before anything can fail, so a false return never leaves an older hit in
// it. The direction may have any non-zero length. A rayMask of -1 converts to all 32 bits set,
// which lets every layer be hit.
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
    // Outside first person the ray starts ahead of the camera, so reach is not used up by the
    // camera's distance. With rig distances adding up to 3 and a reach of 2.1, it covers 3.5 to
    // 5.6 m from the camera.
    return cast(cam->position() + cam->forward() * (back + 0.5f), cam->forward(), length, hit);
}

// A hit on a body part counts as a hit on its owner. The result is null when neither component is
// present.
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
            // With all slots full, a new weapon that counts means a swap. One already carried, or
            // one that drops duplicates, shows its own picture only if the pickup is removed on
            // use, and the no-pickup picture otherwise.
            if (weapon_set_->carried_total == weapon_set_->max_carried && w->counts_toward_total) {
                if (have) return p->remove_on_use ? own : noPickupReticle;
                return useSwapReticle ? swapReticle : own;
            }
            // With room left, or for a weapon outside the total, only a duplicate whose pickup
            // stays in place is refused.
            return have && !p->remove_on_use ? noPickupReticle : own;
        }
        case Pickup::Kind::health: return own;
        case Pickup::Kind::ammo: return p->picture.empty() ? pickupReticle : p->picture;
        default: return pickupReticle;
    }
}

}  // namespace fh
