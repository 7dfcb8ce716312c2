/*
 * Runs an animal that walks its patrol while calm, runs it while alarmed, and dies at the first
 * hit. Each frame on_frame settles the alarm from the camera's distance and GameManager::OneDeath,
 * then chooses its orders from the distance to the patrol point and the timer AnimTime. walk, Run
 * and the idles each set clip, agent and sound together, so a change of gait leaves nothing behind
 * from the last one. Both hit operations end in die(), which reports the kill through a
 * KillReport.
 */
#include "game/wildlife/SurvivalAI.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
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
constexpr int shared_points = 20;  // W1 to W20
constexpr float walk_speed = 2, run_speed = 8;
constexpr float run_clip_speed = 1.5f;
constexpr float alarm_within = 40;  // m
constexpr float point_radius = 4;   // m; at or within counts as arrived
constexpr float timer_threshold = 10;
}  // namespace

const TypeInfo& SurvivalAI::static_type() {
    return define_type<SurvivalAI>("SurvivalAI", [](auto& t) {
        t.template base<Script>();
        t.field("agent", &SurvivalAI::agent);
        t.field("Anim", &SurvivalAI::Anim);
        t.field("Audio", &SurvivalAI::Audio);
        t.field("DeathSound", &SurvivalAI::DeathSound);
        t.field("RunSound", &SurvivalAI::RunSound);
        t.field("WayPoints", &SurvivalAI::WayPoints);
        t.field("index", &SurvivalAI::index);
        t.field("AnimTime", &SurvivalAI::AnimTime);
        t.field("PlayerDistance", &SurvivalAI::PlayerDistance);
        t.field("ShotText", &SurvivalAI::ShotText);
        t.field("ScoreText", &SurvivalAI::ScoreText);
        t.field("MainCam", &SurvivalAI::MainCam);
        t.field("HeadCollider", &SurvivalAI::HeadCollider);
        t.field("BloodFX", &SurvivalAI::BloodFX);
        t.op("BodyDeath", &SurvivalAI::BodyDeath);
        t.op("HedDeath", &SurvivalAI::HedDeath);
        t.op("walk", &SurvivalAI::walk);
        t.op("Run", &SurvivalAI::Run);
        t.op("Idle1", &SurvivalAI::Idle1);
        t.op("Idle2", &SurvivalAI::Idle2);
    });
}

// ---- hooks ----

void SurvivalAI::on_start() {
    MainCam = world().find_by_tag("MainCamera");
    // Starting at 10 or more puts the animal on its way to the first point instead of drawing
    // another at once.
    AnimTime = random().range(10.0f, 20.0f);
    HuntLink::clear_one_death_at_start();
    index = PatrolRoute::take_scene_points(WayPoints, "W", shared_points, *this, "SurvivalAI");
}

void SurvivalAI::on_frame() {
    // The camera stands for the player's place, so without it the alarm cannot be settled.
    if (!MainCam) {
        world().warn_once(*this, "no camera", "SurvivalAI on " + object().path() + ": no object tagged MainCamera; no orders");
        return;
    }
    const float d = distance(transform().position(), MainCam->transform().position());
    PlayerDistance = d;
    bool alarmed;
    // Calm needs both conditions: at 50 with no death the animal walks, at 50 after a death it
    // runs, and at 30 it runs either way.
    if (d > alarm_within && !GameManager::OneDeath)
        alarmed = false;
    else if (d < alarm_within || GameManager::OneDeath)
        alarmed = true;
    else
        return;  // exactly 40 with no flag: no orders

    SceneObject* point = patrol_point();
    if (!point) return;
    const float dt = clock().delta();
    const float dw = distance(transform().position(), point->transform().position());
    const float T = AnimTime;
    // Walking or running adds half the elapsed time to the timer and idling takes off all of it: a
    // timer of 12 after 8 s on the way is 16, so the animal then idles for 6 s until it is back at
    // 10.
    if (dw > point_radius && T > timer_threshold) {
        head_for(point->transform().position());
        move(alarmed);
        AnimTime += 0.5f * dt;
    } else if (dw <= point_radius && T > timer_threshold) {
        if (!alarmed) head_for(transform().position());  // alarmed: Idle1's stop holds it
        AnimTime -= dt;
        Idle1();
    } else if (T < timer_threshold) {
        // This branch repeats until the timer is over 10 again, with a new draw each frame; the
        // last one counts. With frames of 0.02 s, idling from 10.005 gives 9.985, then two draws
        // bring it back through 9.995 to 10.005.
        AnimTime += 0.5f * dt;
        index = random().range(0, static_cast<int>(WayPoints.size()));
        move(alarmed);
        // Looked up again because the index has just changed; the point found above is the old
        // one.
        if (SceneObject* next = patrol_point()) head_for(next->transform().position());
    }
}

// ---- operations ----

void SurvivalAI::BodyDeath() { die(false); }
void SurvivalAI::HedDeath() { die(true); }

void SurvivalAI::walk() {
    if (Anim) Anim->play("Walk");
    go(walk_speed);
    quiet();
}

void SurvivalAI::Run() {
    if (Anim) {
        Anim->set_clip_speed("Run", run_clip_speed);
        Anim->play("Run");
    }
    go(run_speed);
    if (Audio) {
        // Run is called every frame while the animal is alarmed, so playback is started only when
        // nothing is playing.
        Audio->set_clip(RunSound);
        if (!Audio->is_playing()) Audio->play();
    }
}

void SurvivalAI::Idle1() {
    if (Anim) Anim->play("Idle1");
    halt();
    quiet();
}

void SurvivalAI::Idle2() {
    if (Anim) Anim->play("Idle2");
    halt();
    quiet();
}

// ---- helpers ----

void SurvivalAI::die(bool head) {
    // One death only, even if both zones are hit before the colliders go off.
    if (dead_) return;
    // Set before any of the report, so a second hit cannot count the kill twice.
    dead_ = true;

    // Filled by position, so the order must match the fields of KillReport; the two texts and the
    // blood share a type, and a swap would still compile. It holds references to this object's
    // members and is meant to live only for this call.
    const KillReport report{*this,     "SurvivalAI", Anim.get(), Audio.get(),   DeathSound,
                            ShotText,  ScoreText,    BloodFX,    MainCam.get(), HeadCollider.get()};
    report.count(head);
    report.show(head, "+20", "+10");
    // The agent is stopped before lay_down() switches the script off; on_frame itself does not
    // test dead_.
    halt();
    report.lay_down();
}

void SurvivalAI::move(bool alarmed) {
    if (alarmed)
        Run();
    else
        walk();
}

SceneObject* SurvivalAI::patrol_point() {
    // False because the points come from the scene at start and had no check at load, so an unset
    // one is reported in play.
    return PatrolRoute::point(WayPoints, index, *this, false);
}

void SurvivalAI::head_for(Vec3 target) { PatrolRoute::head_for(agent.get(), target); }

void SurvivalAI::go(float speed) {
    if (!agent) return;
    agent->speed = speed;
    // Undoes the stop() from halt(); without it an animal that has idled would get its speed back
    // but stay stopped.
    agent->resume();
}

void SurvivalAI::halt() {
    if (!agent) return;
    agent->speed = 0;
    agent->stop();
}

// Puts an empty clip in place of the run sound, for walking and idling.
void SurvivalAI::quiet() {
    if (!Audio) return;
    Audio->set_clip(AudioClip{});
    if (!Audio->is_playing()) Audio->play();
}

}  // namespace fh
