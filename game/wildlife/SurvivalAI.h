#pragma once
// A huntable animal that never attacks. It strolls between the shared patrol points W1
// to W20 while the player is far and nothing has died; within 40 of the player, or once
// any animal of the hunt has died, it runs the same round at speed 8. Any body or head
// hit kills it, with floating texts, and its death alarms every other animal.

#include <vector>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"
#include "game/wildlife/PatrolRoute.h"

namespace fh {

class AudioSource;
class BoxCollider;
class ClipPlayer;
class NavAgent;

class SurvivalAI : public Script {
    FH_COMPONENT(SurvivalAI)
public:
    Ref<NavAgent> agent;
    Ref<ClipPlayer> Anim;  // clips "Walk", "Run", "Idle1", "Idle2", "Death"
    Ref<AudioSource> Audio;
    AudioClip DeathSound;
    AudioClip RunSound;
    std::vector<ObjectRef> WayPoints;  // replaced at start by W1 to W20
    int index = 0;
    float AnimTime = 0;        // patrol timer, s
    float PlayerDistance = 0;  // m, this frame
    TemplateRef ShotText;      // floating zone text
    TemplateRef ScoreText;     // floating score text
    ObjectRef MainCam;         // found at start by the tag "MainCamera"
    Ref<BoxCollider> HeadCollider;
    TemplateRef BloodFX;

    void on_start() override;
    void on_frame() override;

    void BodyDeath();
    void HedDeath();
    void walk();
    void Run();
    void Idle1();
    void Idle2();

private:
    void die(bool head);
    void move(bool alarmed);
    SceneObject* patrol_point();
    void head_for(Vec3 target);
    void go(float speed);
    void halt();
    void quiet();

    bool dead_ = false;
};

}  // namespace fh
