#pragma once
// The death of a beast or a survival animal, the same for both: the kill counted for the
// hunt by its shot kind, the death clip, the shot and score texts over the body with the
// blood between them, and the body laid down (still, its death sound, its script and hit
// zones off, gone after a few seconds). Each animal stops in its own way between show()
// and lay_down().

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"

namespace fh {

class AudioSource;
class BoxCollider;
class ClipPlayer;

struct KillReport {
    Script& animal;
    const char* type;  // the animal's script, for log lines
    ClipPlayer* anim;
    AudioSource* audio;
    const AudioClip& death_sound;
    const TemplateRef& shot_text;
    const TemplateRef& score_text;
    const TemplateRef& blood;
    SceneObject* main_cam;
    BoxCollider* head_zone;

    // The kill and its shot kind for the hunt; every attacker turns on the player.
    void count(bool head) const;
    // The death clip, the zone text, the blood and the score text.
    void show(bool head, const char* head_score, const char* body_score) const;
    void lay_down() const;
};

}  // namespace fh
