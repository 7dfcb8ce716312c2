/*
 * Runs a dinosaur by its distance from MainCam, which stands for the player. Each frame on_frame
 * chooses between patrol and pursuit, and walk, Run, Attack and Idle1 carry that out through the
 * animator, agent and audio. The three hit operations share hit(), which lowers health but does
 * not itself kill; DinoDeath, called at the end of the frame, notices that health has run out,
 * books the kill and disables the script. AnimTime decides when a patrolling animal walks, stands
 * or draws another point.
 */
#include "game/wildlife/AttackingAI.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/SkinnedMeshRenderer.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/wildlife/HuntLink.h"
#include "game/wildlife/MinimapMarker.h"
#include "game/wildlife/PatrolRoute.h"

namespace fh {

namespace {
constexpr float run_speed = 5, walk_speed = 3;
// The gap between this and hunt_within keeps the animal from flipping between patrol and pursuit
// at a single border.
constexpr float patrol_beyond = 70;  // m: farther than this it patrols
constexpr float hunt_within = 50;    // m: nearer than this it hunts
constexpr float bite_reach = 10;     // m: a wounded patroller bites within this, else chases
constexpr float point_radius = 5;    // m: at its patrol point within this
// AnimTime is compared with this: above it the animal walks or stands, below it a new point is
// drawn.
constexpr float timer_threshold = 10;
constexpr float bite_damage = 10;
constexpr float canvas_linger_s = 0.5f;
constexpr float marker_off_after_s = 2, object_off_after_s = 2;

// Second-wave stages: (CurrentLevel, CurrentStageLevel).
constexpr int second_wave[][2] = {{1, 4}, {3, 4}, {1, 6}, {3, 5}, {2, 6}, {3, 6}};
// Zero-based, so the third and fourth objects of the list.
constexpr int second_wave_entries[] = {2, 3};  // of the stage's AnimalSelection
}  // namespace

const TypeInfo& AttackingAI::static_type() {
    return define_type<AttackingAI>("AttackingAI", [](auto& t) {
        t.template base<Script>();
        t.field("agent", &AttackingAI::agent);
        t.field("Audio", &AttackingAI::Audio);
        t.field("DeathSound", &AttackingAI::DeathSound);
        t.field("Attacksound", &AttackingAI::Attacksound);
        t.field("IdleSound", &AttackingAI::IdleSound);
        t.field("WayPoints", &AttackingAI::WayPoints);
        t.field("index", &AttackingAI::index);
        t.field("AnimTime", &AttackingAI::AnimTime);
        t.field("PlayerDistance", &AttackingAI::PlayerDistance);
        t.field("InfraredImage", &AttackingAI::InfraredImage);
        t.field("OriginalMaterial", &AttackingAI::OriginalMaterial);
        t.field("ChangeMaterial", &AttackingAI::ChangeMaterial);
        t.field("MainCam", &AttackingAI::MainCam);
        t.field("HeadCollider", &AttackingAI::HeadCollider);
        t.field("BloodFX", &AttackingAI::BloodFX);
        t.field("canvas", &AttackingAI::canvas);
        t.field("health", &AttackingAI::health);
        t.field("starthealth", &AttackingAI::starthealth);
        t.field("HealthImage", &AttackingAI::HealthImage);
        t.field("anim", &AttackingAI::anim);
        t.field("IsRuning", &AttackingAI::IsRuning);
        t.field("Walkable", &AttackingAI::Walkable);
        t.field("LastShotType", &AttackingAI::LastShotType);
        t.field("DinoDistance", &AttackingAI::DinoDistance);
        t.field("death", &AttackingAI::death);
        t.field("AttackHeight", &AttackingAI::AttackHeight);
        t.op("BodyDeath", &AttackingAI::BodyDeath);
        t.op("HedDeath", &AttackingAI::HedDeath);
        t.op("LungDeath", &AttackingAI::LungDeath);
        // AnimationCue's default message is this name; the two strings must agree for its beat to
        // hurt the player.
        t.op("playerDamage", &AttackingAI::playerDamage);
        t.op("showcanvas", &AttackingAI::showcanvas);
        t.op("DinoInfraredImage", &AttackingAI::DinoInfraredImage);
        t.op("OrignalImage", &AttackingAI::OrignalImage);
        t.op("walk", &AttackingAI::walk);
        t.op("Run", &AttackingAI::Run);
        t.op("Attack", &AttackingAI::Attack);
        t.op("Idle1", &AttackingAI::Idle1);
        t.op("Idle2", &AttackingAI::Idle2);
        t.op("DinoDeath", &AttackingAI::DinoDeath);
        t.op("DestoryGameObject", &AttackingAI::DestoryGameObject);
        t.check(&AttackingAI::check_load);
    });
}

void AttackingAI::check_load(LoadReport& report) const {
    if (!MainCam) report.warn("MainCam", "not set; it gives no orders");
    PatrolRoute::check(WayPoints, report, "WayPoints");
}

// ---- hooks ----

void AttackingAI::on_create() { OrignalImage(); }

void AttackingAI::on_start() {
    IsRuning = false;
    // Full health as authored. hit() divides by it for the health bar and patrol() compares with
    // it to tell a wounded animal, so it must be taken before damage arrives.
    starthealth = health;
    anim = object().get_component<Animator>();
    // Starts at or above the threshold of 10, so the animal normally begins by walking to its
    // point or standing at it, not by drawing again.
    AnimTime = random().range(10.0f, 20.0f);
    HuntLink::clear_one_death_at_start();
    index = random().range(0, static_cast<int>(WayPoints.size()));
}

void AttackingAI::on_frame() {
    // With no camera there is no distance to judge by, but a death must still be handled.
    if (!MainCam) {
        DinoDeath();
        return;
    }
    const float d = distance(transform().position(), player());
    PlayerDistance = d;

    // PlayerDeath sends the animal on patrol at any distance and outranks OneDeath. OneDeath alone
    // forces pursuit: at 90 m the first test fails and the second passes.
    if (GameManager::PlayerDeath || (!GameManager::OneDeath && d > patrol_beyond)) {
        patrol(d, clock().delta());
    } else if (d < hunt_within || GameManager::OneDeath) {
        head_for(player());
        if (d > static_cast<float>(DinoDistance))
            Run();
        else
            Attack();
    }
    // Between 50 and 70 with neither flag: no orders; it keeps its last ones.

    DinoDeath();
}

// ---- operations ----

void AttackingAI::BodyDeath(float damage) { hit(1, damage); }
void AttackingAI::HedDeath(float damage) { hit(2, damage); }
void AttackingAI::LungDeath(float damage) { hit(3, damage); }

void AttackingAI::playerDamage() {
    if (GameManager* hunt = GameManager::instance.get()) HuntLink::hurt_player(*hunt, bite_damage);
}

void AttackingAI::showcanvas(bool show) {
    // Once health has run out the canvas is left to DinoDeath, which schedules its destruction.
    if (health <= 0) return;
    if (canvas) canvas->set_active(show);
}

void AttackingAI::DinoInfraredImage() {
    if (InfraredImage) InfraredImage->set_material(ChangeMaterial.get());
}

void AttackingAI::OrignalImage() {
    if (InfraredImage) InfraredImage->set_material(OriginalMaterial.get());
}

void AttackingAI::walk() {
    // A non-walker returns before its pose, speed or IsRuning is touched, so it keeps its earlier
    // ones.
    if (!Walkable) return;
    set_pose(2, false, false);
    set_speed(walk_speed);
    IsRuning = false;
    if (Audio && !Audio->is_playing()) Audio->set_clip(AudioClip{});
}

// Not held back by Walkable, so an animal that never walks on patrol can still chase.
void AttackingAI::Run() {
    set_pose(1, false, false);
    set_speed(run_speed);
    IsRuning = true;
}

void AttackingAI::Attack() {
    set_pose(0, true, false);
    set_speed(0);
    IsRuning = false;
    if (Audio) {
        Audio->set_clip(Attacksound);
        if (!Audio->is_playing()) Audio->play();
    }
    if (MainCam) {
        const Vec3 p = player();
        // Lowers the aim by AttackHeight.y; its x and z are not used. With the player at height 2
        // and an AttackHeight.y of 1.5, it looks at height 0.5.
        transform().look_at({p.x, p.y - AttackHeight.y, p.z});
    }
}

void AttackingAI::Idle1() {
    // The two-argument form leaves the animator's "attack" flag as it was, unlike walk, Run and
    // Attack, which write it.
    set_pose(0, false);
    set_speed(0);
    IsRuning = false;
    if (Audio) {
        Audio->set_clip(IdleSound);
        if (!Audio->is_playing()) Audio->play();
    }
}

void AttackingAI::Idle2() {
    set_pose(0, false);
    set_speed(0);
    IsRuning = false;
    // Swaps the clip only when nothing is playing, where Idle1 sets it on each call.
    if (Audio && !Audio->is_playing()) {
        Audio->set_clip(IdleSound);
        Audio->play();
    }
    log("Idelanimation");
}

void AttackingAI::DinoDeath() {
    // The death flag makes this a one-time step, though it is called each frame and is also a
    // registered operation.
    if (health > 0 || death) return;
    GameManager* hunt = GameManager::instance.get();
    LevelHandler* stage = LevelHandler::instance.get();

    set_pose(0, false, true);

    // The zone of the last hit counts only where the stage asks for it.
    if (hunt && stage) {
        if (LastShotType == 1 && stage->BodyShotKill != 0) ++hunt->BodyShot;
        if (LastShotType == 2 && stage->HeadShotKill != 0) ++hunt->HeadShot;
        if (LastShotType == 3 && stage->LungShotKill != 0) ++hunt->LungShot;
    }

    // The hunt's second kill brings the second wave on some stages.
    if (hunt && hunt->AnimalKilled == 1 && stage) {
        LevelManager* levels = LevelManager::instance.get();
        // Without a level manager both numbers are 0, which matches no pair.
        const int level = levels ? levels->CurrentLevel() : 0;
        const int stage_level = levels ? levels->CurrentStageLevel : 0;
        for (const auto& pair : second_wave) {
            // Level 3 with stage 4 matches the pair {3, 4}, and entries 2 and 3 are then switched
            // on; level 2 with stage 4 matches none.
            if (pair[0] != level || pair[1] != stage_level) continue;
            for (int entry : second_wave_entries) {
                SceneObject* o = entry < static_cast<int>(stage->AnimalSelection.size())
                                     ? stage->AnimalSelection[entry].get()
                                     : nullptr;
                if (o)
                    o->set_active(true);
                else
                    log("AttackingAI: the stage's AnimalSelection has no entry " + std::to_string(entry) +
                        " to reveal");
            }
            break;
        }
    }

    if (hunt) ++hunt->AnimalKilled;
    IsRuning = false;
    spawn_blood();
    if (hunt) {
        hunt->ShowTotalAnimalKill = hunt->AnimalKilled;
        hunt->ScoreDisplay();
    } else {
        log("AttackingAI on " + object().path() + ": no GameManager; the kill is not counted");
    }

    set_speed(0);
    // A kinematic body is no longer moved by forces or collisions, so the carcass is not pushed
    // about.
    if (auto* body = object().get_component<RigidBody>()) body->kinematic = true;
    if (Audio) Audio->play_once(DeathSound, 1);

    // Ends the frame hook's orders. DestoryGameObject is started after this, so the clean-up
    // relies on sequences running on a disabled script.
    set_enabled(false);
    if (auto* body_zone = object().get_component<BoxCollider>()) body_zone->set_enabled(false);
    // The short delay leaves the emptied health bar on view for half a second.
    if (canvas) world().destroy(*canvas, canvas_linger_s);

    start_sequence("DestoryGameObject", DestoryGameObject());

    death = true;
    if (HeadCollider) HeadCollider->set_enabled(false);
}

// ---- timed sequences ----

Sequence AttackingAI::DestoryGameObject() {
    // The waits add up: the minimap marker goes 2 s after death and the whole object 4 s after it.
    co_await wait_seconds(marker_off_after_s);
    auto* marker = object().get_component<MinimapMarker>();
    // The marker may sit on the object itself or on a child; the object's own is preferred.
    if (!marker) marker = object().get_component_in_children<MinimapMarker>(true);
    if (marker) marker->set_enabled(false);
    co_await wait_seconds(object_off_after_s);
    object().set_active(false);
}

// ---- helpers ----

void AttackingAI::hit(int zone, float damage) {
    // Set before the health test, so a further hit that lands before DinoDeath runs still decides
    // which zone the kill counts for.
    LastShotType = zone;
    if (health <= 0) return;

    if (zone == 1)
        ++GameManager::BodyShots;
    else
        ++GameManager::HeadShots;  // head and lung hits

    health -= damage;
    // The fill is the share left: 75 of 100 gives 0.75. Health may drop below 0 on the last hit,
    // which makes the share negative.
    if (HealthImage) HealthImage->set_fill_amount(health / starthealth);

    GameManager* hunt = GameManager::instance.get();
    if (hunt) {
        if (zone == 1) HuntLink::show_banner(hunt->bodyshottext.get(), "Body Shot");
        if (zone == 2) HuntLink::show_banner(hunt->Headshottext.get(), "Head Shot");
        if (zone == 3) HuntLink::show_banner(hunt->Lungshottext.get(), "Lung Shot");
        if (zone != 1) hunt->ScoreDisplay();
    }
    spawn_blood();
}

// Chooses by two tests, whether the animal is within 5 m of its point and whether AnimTime is
// above 10. Walking adds half a second per second and standing takes off one: a timer of 12 after
// 8 s of walking is 16, which allows about 6 s of standing before a new point is drawn.
void AttackingAI::patrol(float d, float dt) {
    const bool wounded = health < starthealth;
    // Comes first so that the cases below can override it: a wounded animal standing at its point
    // is stopped again by Idle1.
    if (wounded) chase_or_bite(d);

    SceneObject* point = patrol_point();
    // Without a usable point there are no patrol orders, but a wounded animal has already had its
    // chase order.
    if (!point) return;
    const float dw = distance(transform().position(), point->transform().position());
    const float T = AnimTime;

    if (dw > point_radius && T > timer_threshold) {
        if (!wounded && Walkable) {
            head_for(point->transform().position());
            walk();
            AnimTime += 0.5f * dt;
        }
    } else if (dw < point_radius && T > timer_threshold) {
        // Also for a wounded one: it stands at its point until the timer runs down.
        head_for(transform().position());
        // Its own position was just given as the target, which ends any travel left over from the
        // chase or the walk in.
        AnimTime -= dt;
        Idle1();
    } else if (dw < point_radius && T < timer_threshold) {
        // A wounded animal or a non-walker gets no new point here.
        if (!wounded && Walkable) new_patrol_point(dt);
    } else if (dw > point_radius && T < timer_threshold) {
        if (!wounded) new_patrol_point(dt);  // a non-walker's walk does nothing: it keeps its pace
    }
    // Exactly 5 from the point or a timer of exactly 10: no orders.
}

void AttackingAI::chase_or_bite(float d) {
    head_for(player());
    if (d > bite_reach)
        Run();
    else
        Attack();
}

// Can run on several frames in a row, since the timer gains only half the frame time: with dt
// 0.02, 9.985 becomes 9.995 and then 10.005, so two points are drawn and the last one stands.
void AttackingAI::new_patrol_point(float dt) {
    AnimTime += 0.5f * dt;
    // The draw may return the point it already has. Animalcheck writes the same index from
    // outside.
    index = random().range(0, static_cast<int>(WayPoints.size()));
    if (SceneObject* point = patrol_point()) head_for(point->transform().position());
    walk();
}

// May return null, which both callers test for.
SceneObject* AttackingAI::patrol_point() {
    return PatrolRoute::point(WayPoints, index, *this, true);
}

void AttackingAI::head_for(Vec3 target) { PatrolRoute::head_for(agent.get(), target); }

void AttackingAI::set_speed(float s) { PatrolRoute::set_speed(agent.get(), s); }

// Writes all three animator parameters, so it also ends an attack pose. "attack" is the parameter
// AnimationCue watches by default, which ties the bites to this flag.
void AttackingAI::set_pose(int state, bool attack, bool die) {
    if (!anim) return;
    anim->set_int("State", state);
    anim->set_bool("attack", attack);
    anim->set_bool("die", die);
}

// For the idles: "attack" is not written, so a wounded animal that was biting keeps that flag on
// while it stands.
void AttackingAI::set_pose(int state, bool die) {
    if (!anim) return;
    anim->set_int("State", state);
    anim->set_bool("die", die);
}

void AttackingAI::spawn_blood() {
    if (BloodFX) world().instantiate(*BloodFX, transform().position(), transform().rotation());
}

// Falls back to the animal's own position when there is no camera, which callers would see as a
// distance of 0.
Vec3 AttackingAI::player() const { return MainCam ? MainCam->transform().position() : transform().position(); }

}  // namespace fh
