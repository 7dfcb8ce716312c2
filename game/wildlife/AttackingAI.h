#pragma once
// A dinosaur that can be hunted and fights back. It wanders between its patrol points,
// turns on the player when the player comes near, when it is wounded or when another
// animal of the hunt has died, runs at the player and bites; body, head and lung hits
// lower its health, and its death check reports the kill to the hunt controller (the
// zone of the last hit decides the counter) before it leaves the scene in a timed
// sequence. Patrol and hunting are not states: the mode is chosen anew every frame.
//
// Bites: the attack animation raises playerDamage by named message once per bite (an
// AnimationCue on the dinosaur's template sets the pace).

#include <vector>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"
#include "game/hunt/InfraredLook.h"
#include "game/hunt/RunningAnimal.h"
#include "game/wildlife/PatrolRoute.h"

namespace fh {

class Animator;
class AudioSource;
class BoxCollider;
class Image;
class Material;
class NavAgent;
class SkinnedMeshRenderer;

class AttackingAI : public Script, public InfraredLook, public RunningAnimal {
    FH_COMPONENT(AttackingAI)
public:
    // Movement and voice.
    Ref<NavAgent> agent;
    Ref<AudioSource> Audio;
    AudioClip DeathSound;
    AudioClip Attacksound;
    AudioClip IdleSound;
    // Patrol.
    std::vector<ObjectRef> WayPoints;  // at least one
    int index = 0;                     // into WayPoints
    float AnimTime = 0;                // patrol timer, s; drawn in [10, 20) at start
    float PlayerDistance = 0;          // m, measured at the start of every frame
    // Looks.
    Ref<SkinnedMeshRenderer> InfraredImage;  // the body mesh whose material is swapped
    Ref<Material> OriginalMaterial;
    Ref<Material> ChangeMaterial;            // the infrared look
    ObjectRef MainCam;                       // the player's camera: "the player" is its position
    Ref<BoxCollider> HeadCollider;           // disabled on death
    TemplateRef BloodFX;                     // spawned on every hit and on death
    // Health and its bar.
    ObjectRef canvas;  // the floating health bar
    float health = 100;    // authored starting health, then current
    float starthealth = 0;  // copied from health at start
    Ref<Image> HealthImage;  // the bar's fill
    Ref<Animator> anim;      // "State" 0 stand / 1 run / 2 walk, "attack", "die"; the object's own
    bool IsRuning = false;   // read by the footstep trigger
    bool Walkable = true;    // authored: walks its patrol
    int LastShotType = 0;    // zone of the latest hit: 0 none, 1 body, 2 head, 3 lung
    int DinoDistance = 10;   // m, bite range when hunting
    bool death = false;      // the death check has run
    Vec3 AttackHeight;       // y: how far below the camera it aims its face while biting

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    // Hits, with the firing weapon's damage.
    void BodyDeath(float damage);
    void HedDeath(float damage);
    void LungDeath(float damage);
    // One bite of 10, while the player's health bar is above 0.
    void playerDamage();
    // The floating health bar, while alive.
    void showcanvas(bool show);
    void DinoInfraredImage();
    void OrignalImage();
    void show_infrared() override { DinoInfraredImage(); }
    void show_original() override { OrignalImage(); }
    bool is_running() const override { return IsRuning; }
    // Actions.
    void walk();
    void Run();
    void Attack();
    void Idle1();
    void Idle2();
    void DinoDeath();

    // Timed sequences.
    Sequence DestoryGameObject();  // 2 s, minimap marker off, 2 s, object off

private:
    void hit(int zone, float damage);
    void patrol(float d, float dt);
    void chase_or_bite(float d);
    void new_patrol_point(float dt);
    // The patrol point at index, or null (said once) when it is out of the list.
    SceneObject* patrol_point();
    void head_for(Vec3 target);
    void set_speed(float s);
    void set_pose(int state, bool attack, bool die);
    void set_pose(int state, bool die);  // leaves "attack" as it is
    void spawn_blood();
    Vec3 player() const;

    void check_load(LoadReport& report) const;
};

}  // namespace fh
