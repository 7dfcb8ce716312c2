/*
 * Carries out an animal's death in three steps that the caller runs in order: count updates the
 * hunt's totals, show plays the death clip and spawns texts and blood, and lay_down switches the
 * animal off and schedules its removal.
 */
#include "game/wildlife/KillReport.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ClipPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/hunt/GameManager.h"
#include "game/wildlife/FloatingText.h"

namespace fh {

namespace {
constexpr float removal_after_s = 5;
constexpr Color green{0, 1, 0, 1};
}  // namespace

void KillReport::count(bool head) const {
    // This flag and the shot counters are static, so they change even without a GameManager; only
    // AnimalKilled needs one.
    GameManager::OneDeath = true;
    if (GameManager* hunt = GameManager::instance.get())
        ++hunt->AnimalKilled;
    else
        log_line(std::string(type) + " on " + animal.object().path() + ": no GameManager; the kill is not counted");
    if (head)
        ++GameManager::HeadShots;
    else
        ++GameManager::BodyShots;
}

void KillReport::show(bool head, const char* head_score, const char* body_score) const {
    if (anim) anim->play("Death");
    World& world = animal.world();
    const Transform& body = animal.transform();
    const Vec3 at = body.position();
    // Both texts take the camera's rotation so that they face the player; without a camera they
    // stay unrotated.
    const Quat facing = main_cam ? main_cam->transform().rotation() : Quat::identity();
    const std::string who = std::string(type) + " on " + animal.object().path();
    FloatingText::spawn(world, shot_text, head ? "Head SHOT" : "BODY SHOT", head ? Color::red() : Color::yellow(), at,
                        facing, who);
    if (blood) world.instantiate(*blood, at, body.rotation());
    FloatingText::spawn(world, score_text, head ? head_score : body_score, head ? green : Color::white(), at, facing,
                        who);
}

void KillReport::lay_down() const {
    SceneObject& o = animal.object();
    // Done before the colliders go off: a body still moved by gravity could then fall through the
    // ground.
    if (auto* body = o.get_component<RigidBody>()) body->kinematic = true;
    if (audio) audio->play_once(death_sound, 1);
    // Stops the animal's frame updates, so it gives no more orders while it lies there.
    animal.set_enabled(false);
    if (auto* body_zone = o.get_component<BoxCollider>()) body_zone->set_enabled(false);
    if (head_zone) head_zone->set_enabled(false);
    // The delay leaves the body in place while the death clip and sound play.
    animal.world().destroy(o, removal_after_s);
}

}  // namespace fh
