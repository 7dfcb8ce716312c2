#pragma once
// A wild beast that fights back: the dinosaur's patrol-and-hunt pattern with shorter
// ranges and no health. A head hit kills it, and so does the fifth body hit. In bite
// range it wears the player down by 0.4 every frame. Its death shows floating texts,
// looks at it through its own camera for 4 s, alarms every other animal and removes it
// 5 s later.

#include <vector>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"
#include "game/wildlife/PatrolRoute.h"

namespace fh {

class Animator;
class AudioSource;
class BoxCollider;
class Camera;
class ClipPlayer;
class GameManager;
class NavAgent;

class AttackingBeastAI : public Script {
    FH_COMPONENT(AttackingBeastAI)
public:
    Ref<NavAgent> agent;
    Ref<ClipPlayer> Anim;  // clips "Attack", "Death", "Idle2"
    Ref<AudioSource> Audio;
    AudioClip DeathSound;
    AudioClip AttackSound;
    AudioClip IdleSound;
    std::vector<ObjectRef> WayPoints;  // at least one
    int index = 0;
    int HitBody = 0;            // body hits taken; raised by the shot dispatch
    float AnimTime = 0;         // patrol timer, s
    float PlayerDistance = 0;   // m, this frame
    TemplateRef ShotText;       // floating zone text
    TemplateRef ScoreText;      // floating score text
    ObjectRef MainCam;          // found at start by the tag "MainCamera"
    Ref<BoxCollider> HeadCollider;
    TemplateRef BloodFX;
    Ref<GameManager> _GameManager;
    Ref<Camera> AnimalCam;      // its own death camera, authored disabled
    Ref<Animator> anim;         // "State", "attack", "die"; the object's own
    bool IsRuning = false;
    bool Walkable = true;

    void on_start() override;
    void on_frame() override;

    void HedDeath();
    void BodyDeath();
    void walk();
    void Idle1();
    void Run();
    void Attack();
    void Idle2();

    // Timed sequences.
    Sequence DeathCam();  // camera on for 4 s

private:
    void die(bool head);
    void patrol(float dt);
    void head_for(Vec3 target);
    void set_speed(float s);
    void set_pose(int state, bool attack, bool die);
    Vec3 player() const;

    void check_load(LoadReport& report) const;

    bool dead_ = false;
};

}  // namespace fh
