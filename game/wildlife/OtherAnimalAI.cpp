/*
 * Runs an animal that wanders between scene points until it is shot. The start hook replaces the
 * authored points and draws the timer and the first index; each frame then hands the object to
 * PatrolRoute::wander, which works on WayPoints, index and AnimTime and calls back walk or Idle1.
 * BodyDeath ends the patrol: it sets Death, shows the popups, stops the agent and disables the
 * script.
 */
#include "game/wildlife/OtherAnimalAI.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ClipPlayer.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/wildlife/FloatingText.h"
#include "game/wildlife/PatrolRoute.h"

namespace fh {

namespace {
constexpr int shared_points = 7;  // P1 to P7
constexpr float walk_speed = 2, run_speed = 6;
constexpr float run_clip_speed = 1.5f;
constexpr float point_radius = 5;  // m
// Compared with AnimTime, which rises at half speed while walking and falls at full speed while
// idling. A timer of 12 after 8 s of walking is 16, which gives 6 s of idling.
constexpr float timer_threshold = 10;
}  // namespace

const TypeInfo& OtherAnimalAI::static_type() {
    return define_type<OtherAnimalAI>("OtherAnimalAI", [](auto& t) {
        t.template base<Script>();
        t.field("agent", &OtherAnimalAI::agent);
        t.field("Anim", &OtherAnimalAI::Anim);
        t.field("Audio", &OtherAnimalAI::Audio);
        t.field("DeathSound", &OtherAnimalAI::DeathSound);
        t.field("WayPoints", &OtherAnimalAI::WayPoints);
        t.field("index", &OtherAnimalAI::index);
        t.field("AnimTime", &OtherAnimalAI::AnimTime);
        t.field("ShotText", &OtherAnimalAI::ShotText);
        t.field("ScoreText", &OtherAnimalAI::ScoreText);
        t.field("MainCam", &OtherAnimalAI::MainCam);
        t.field("BloodFX", &OtherAnimalAI::BloodFX);
        t.field("Death", &OtherAnimalAI::Death);
        t.op("BodyDeath", &OtherAnimalAI::BodyDeath);
        t.op("walk", &OtherAnimalAI::walk);
        t.op("Idle1", &OtherAnimalAI::Idle1);
        t.op("Idle2", &OtherAnimalAI::Idle2);
        t.op("Run", &OtherAnimalAI::Run);
    });
}

// ---- hooks ----

void OtherAnimalAI::on_start() {
    // Death is a registered field, so a value set in the scene data is overwritten here; left
    // true, it would keep on_frame from patrolling.
    Death = false;
    MainCam = world().find_by_tag("MainCamera");
    AnimTime = random().range(10.0f, 20.0f);
    index = PatrolRoute::take_scene_points(WayPoints, "P", shared_points, *this, "OtherAnimalAI");
}

void OtherAnimalAI::on_frame() {
    if (Death) return;
    // False because the points were taken from the scene at start, not checked at load: an unset
    // one has to be reported in play.
    PatrolRoute::wander(*this, clock().delta(), false, point_radius, timer_threshold);
}

// ---- operations ----

void OtherAnimalAI::BodyDeath() {
    if (Death) return;  // already down: one warning is enough
    Death = true;
    if (Anim) Anim->play("Death");

    const Vec3 at = transform().position();
    // The popups take the camera's rotation so that they can be read from the player's view; with
    // no camera they stay unrotated.
    const Quat facing = MainCam ? MainCam->transform().rotation() : Quat::identity();
    const std::string who = "OtherAnimalAI on " + object().path();
    FloatingText::spawn(world(), ShotText, "Ooop! YOU HAVE NOT KILLED THE SELECTED ANIMAL ", Color::red(), at, facing,
                        who);
    if (BloodFX) world().instantiate(*BloodFX, at, transform().rotation());
    FloatingText::spawn(world(), ScoreText, "-10", Color::red(), at, facing, who);

    set_speed(0);
    // A kinematic body is not moved by forces, so later pushes do not shift the carcass.
    if (auto* body = object().get_component<RigidBody>()) body->kinematic = true;
    if (Audio) Audio->play_once(DeathSound, 1);

    // The shot dispatch looks for this script on the very object that was hit, so the collider to
    // close is the one on this object.
    if (auto* body_zone = object().get_component<BoxCollider>()) body_zone->set_enabled(false);
    set_enabled(false);
}

void OtherAnimalAI::walk() {
    if (Anim) Anim->play("Walk");
    set_speed(walk_speed);
}

void OtherAnimalAI::Idle1() {
    if (Anim) Anim->play("Idle1");
    set_speed(0);
}

// wander idles with Idle1 alone; this one is reached as a registered operation.
void OtherAnimalAI::Idle2() {
    if (Anim) Anim->play("Idle2");
    set_speed(0);
}

void OtherAnimalAI::Run() {
    if (Anim) {
        Anim->set_clip_speed("Run", run_clip_speed);
        Anim->play("Run");
    }
    set_speed(run_speed);
}

// ---- helpers ----

void OtherAnimalAI::set_speed(float s) { PatrolRoute::set_speed(agent.get(), s); }

}  // namespace fh
