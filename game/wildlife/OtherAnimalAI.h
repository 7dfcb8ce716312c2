#pragma once
// An animal that is not the quarry: it grazes between the shared points P1 to P7 and
// ignores the player and the other animals. Shot, it dies on the spot with a red warning
// and a "-10" popup; nothing is counted and the hunt goes on. The body stays.

#include <vector>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"
#include "game/wildlife/PatrolRoute.h"

namespace fh {

class AudioSource;
class ClipPlayer;
class NavAgent;

class OtherAnimalAI : public Script {
    FH_COMPONENT(OtherAnimalAI)
public:
    Ref<NavAgent> agent;
    Ref<ClipPlayer> Anim;  // clips "Walk", "Idle1", "Idle2", "Run", "Death"
    Ref<AudioSource> Audio;
    AudioClip DeathSound;
    std::vector<ObjectRef> WayPoints;  // replaced at start by P1 to P7
    int index = 0;
    float AnimTime = 0;    // patrol timer, s
    TemplateRef ShotText;  // floating warning
    TemplateRef ScoreText; // floating "-10"
    ObjectRef MainCam;     // found at start by the tag "MainCamera"; turns the popups
    TemplateRef BloodFX;
    bool Death = false;    // set on death; stops the frame update

    void on_start() override;
    void on_frame() override;

    void BodyDeath();
    void walk();
    void Idle1();
    void Idle2();
    void Run();

private:
    void set_speed(float s);
};

}  // namespace fh
