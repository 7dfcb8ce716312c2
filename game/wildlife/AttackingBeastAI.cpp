/*
 * Drives one hostile animal from the player's distance and two hunt-wide flags. on_start finds the
 * camera that stands for the player, and from then on on_frame measures the distance and chooses
 * between patrolling, chasing and biting, with no mode remembered from the frame before. Steering
 * goes through PatrolRoute and bites through HuntLink. Head and body kills both end in die, which
 * uses dead_ to run once and hands the counting, texts and removal to a KillReport.
 */
#include "game/wildlife/AttackingBeastAI.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ClipPlayer.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/hunt/GameManager.h"
#include "game/wildlife/FloatingText.h"
#include "game/wildlife/HuntLink.h"
#include "game/wildlife/KillReport.h"
#include "game/wildlife/PatrolRoute.h"

namespace fh {

namespace {
constexpr float run_speed = 5, walk_speed = 3;
constexpr float sight = 30;        // m: it hunts nearer than this, patrols farther
constexpr float bite_reach = 10;   // m
constexpr float bite_per_frame = 0.4f;
constexpr float point_radius = 5;  // m
constexpr float timer_threshold = 10;
constexpr int body_hits_to_kill = 5;
constexpr float death_cam_s = 4;
}  // namespace

// The quoted names are plain strings that the compiler does not check against the members. "Anim"
// and "anim" differ only in case but are two fields: a ClipPlayer that plays clips by name and an
// Animator driven by parameters.
const TypeInfo& AttackingBeastAI::static_type() {
    return define_type<AttackingBeastAI>("AttackingBeastAI", [](auto& t) {
        t.template base<Script>();
        t.field("agent", &AttackingBeastAI::agent);
        t.field("Anim", &AttackingBeastAI::Anim);
        t.field("Audio", &AttackingBeastAI::Audio);
        t.field("DeathSound", &AttackingBeastAI::DeathSound);
        t.field("AttackSound", &AttackingBeastAI::AttackSound);
        t.field("IdleSound", &AttackingBeastAI::IdleSound);
        t.field("WayPoints", &AttackingBeastAI::WayPoints);
        t.field("index", &AttackingBeastAI::index);
        t.field("HitBody", &AttackingBeastAI::HitBody);
        t.field("AnimTime", &AttackingBeastAI::AnimTime);
        t.field("PlayerDistance", &AttackingBeastAI::PlayerDistance);
        t.field("ShotText", &AttackingBeastAI::ShotText);
        t.field("ScoreText", &AttackingBeastAI::ScoreText);
        t.field("MainCam", &AttackingBeastAI::MainCam);
        t.field("HeadCollider", &AttackingBeastAI::HeadCollider);
        t.field("BloodFX", &AttackingBeastAI::BloodFX);
        t.field("_GameManager", &AttackingBeastAI::_GameManager);
        t.field("AnimalCam", &AttackingBeastAI::AnimalCam);
        t.field("anim", &AttackingBeastAI::anim);
        t.field("IsRuning", &AttackingBeastAI::IsRuning);
        t.field("Walkable", &AttackingBeastAI::Walkable);
        t.op("HedDeath", &AttackingBeastAI::HedDeath);
        t.op("BodyDeath", &AttackingBeastAI::BodyDeath);
        t.op("DeathCam", &AttackingBeastAI::DeathCam);
        t.check(&AttackingBeastAI::check_load);
        t.op("walk", &AttackingBeastAI::walk);
        t.op("Idle1", &AttackingBeastAI::Idle1);
        t.op("Run", &AttackingBeastAI::Run);
        t.op("Attack", &AttackingBeastAI::Attack);
        t.op("Idle2", &AttackingBeastAI::Idle2);
    });
}

void AttackingBeastAI::check_load(LoadReport& report) const { PatrolRoute::check(WayPoints, report, "WayPoints"); }

// ---- hooks ----

void AttackingBeastAI::on_start() {
    MainCam = world().find_by_tag("MainCamera");
    AnimTime = random().range(10.0f, 20.0f);
    // OneDeath is shared by all the animals and makes on_frame hunt at any distance, so a value
    // left set would start this animal off chasing.
    HuntLink::clear_one_death_at_start();
    index = random().range(0, static_cast<int>(WayPoints.size()));
    anim = object().get_component<Animator>();
}

// A missing camera stops only the movement orders; the body-hit check at the end still runs, so
// the animal can be killed without one.
void AttackingBeastAI::on_frame() {
    if (!MainCam) {
        world().warn_once(*this, "no camera", "AttackingBeastAI on " + object().path() + ": no object tagged MainCamera; no orders");
    } else {
        const float d = distance(transform().position(), player());
        PlayerDistance = d;
        // The player's death wins over everything and sends the animal back to patrol. Otherwise
        // OneDeath overrides the sight range: at 45 m it patrols while the flag is false and
        // chases once it is true.
        if (GameManager::PlayerDeath || (!GameManager::OneDeath && d > sight)) {
            patrol(clock().delta());
        } else if (GameManager::OneDeath || d < sight) {
            // The destination is renewed every frame because the player moves. At 12 m it runs; at
            // exactly 10 m it already bites.
            head_for(player());
            if (d > bite_reach)
                Run();
            else
                Attack();  // every frame in range: 0.4 a frame
        }
        // Exactly 30 with no flag: no orders.
    }

    // HitBody is raised elsewhere and only polled here. It stays at 5 or more after the kill, so
    // repeated calls rely on the dead_ guard in die.
    if (HitBody >= body_hits_to_kill) BodyDeath();
}

// ---- operations ----

void AttackingBeastAI::HedDeath() { die(true); }
void AttackingBeastAI::BodyDeath() { die(false); }

void AttackingBeastAI::walk() {
    if (!Walkable) return;
    set_pose(2, false, false);
    set_speed(walk_speed);
    IsRuning = false;
    // Clears the clip only once the source has gone quiet, so a sound still playing is not cut off
    // by the walk.
    if (Audio && !Audio->is_playing()) Audio->set_clip(AudioClip{});
}

void AttackingBeastAI::Idle1() {
    // Sets the parameters directly instead of through set_pose, which would also write "attack";
    // here that flag keeps its value.
    if (anim) {
        anim->set_int("State", 0);
        anim->set_bool("die", false);
    }
    set_speed(0);
    IsRuning = false;
    if (Audio) {
        Audio->set_clip(IdleSound);
        if (!Audio->is_playing()) Audio->play();
    }
}

void AttackingBeastAI::Run() {
    set_pose(1, false, false);
    set_speed(run_speed);
    IsRuning = true;
}

void AttackingBeastAI::Attack() {
    if (Audio) {
        Audio->set_clip(AttackSound);
        // Attack runs every frame in bite range, so playback starts only when the source is
        // silent; otherwise the sound would restart each frame.
        if (!Audio->is_playing()) Audio->play();
    }
    if (Anim) Anim->play("Attack");
    // Stands still to bite. Run and walk set their own speed again, so nothing has to restore it
    // when the player moves out of reach.
    set_speed(0);
    if (MainCam) transform().look_at(player());
    // The damage is per call and not scaled by time: 60 frames in range cost 24. hurt_player stops
    // it once the health bar is at 0.
    if (GameManager* hunt = _GameManager.get()) HuntLink::hurt_player(*hunt, bite_per_frame);
}

void AttackingBeastAI::Idle2() {
    if (Anim) Anim->play("Idle2");
    set_speed(0);
    if (Audio) {
        Audio->set_clip(IdleSound);
        if (!Audio->is_playing()) Audio->play();
    }
}

// ---- timed sequences ----

Sequence AttackingBeastAI::DeathCam() {
    // The 4 s wait must stay shorter than the 5 s after which KillReport removes the animal, so
    // that the camera is switched off before the object goes.
    if (AnimalCam) AnimalCam->set_enabled(true);
    co_await wait_seconds(death_cam_s);
    if (AnimalCam) AnimalCam->set_enabled(false);
}

// ---- helpers ----

void AttackingBeastAI::die(bool head) {
    // One death only, even if two zones are hit before the colliders go off.
    if (dead_) return;
    // Set before any of the work below, so that a head hit followed by the body-hit check in
    // on_frame cannot count the same animal twice.
    dead_ = true;

    start_sequence("DeathCam", DeathCam());

    if (Audio) Audio->set_clip(AudioClip{});
    // The arguments are positional, so their order must match KillReport's members. The report is
    // used only within this call, so the raw pointers taken here need not outlive it.
    const KillReport report{*this,     "AttackingBeastAI", Anim.get(), Audio.get(),   DeathSound,
                            ShotText,  ScoreText,          BloodFX,    MainCam.get(), HeadCollider.get()};
    report.count(head);
    report.show(head, "+40", "+20");
    // lay_down switches off this script but does not touch the agent, which could otherwise carry
    // the body on towards its last destination. lay_down comes last because it disables the script
    // and schedules the removal.
    set_speed(0);
    report.lay_down();
}

void AttackingBeastAI::patrol(float dt) { PatrolRoute::wander(*this, dt, true, point_radius, timer_threshold); }

void AttackingBeastAI::head_for(Vec3 target) { PatrolRoute::head_for(agent.get(), target); }

void AttackingBeastAI::set_speed(float s) { PatrolRoute::set_speed(agent.get(), s); }

// Writes all three parameters together so that none survives from the previous pose: Run gives
// State 1 with "attack" and "die" both false. Does nothing without an Animator.
void AttackingBeastAI::set_pose(int state, bool attack, bool die) {
    if (!anim) return;
    anim->set_int("State", state);
    anim->set_bool("attack", attack);
    anim->set_bool("die", die);
}

// Without a camera it returns the animal's own position, which would read as distance 0 and so as
// bite range. on_frame and Attack therefore test MainCam before they use it.
Vec3 AttackingBeastAI::player() const { return MainCam ? MainCam->transform().position() : transform().position(); }

}  // namespace fh
