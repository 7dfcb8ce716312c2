/*
 * Starts the audio source with the flags cleared, then swaps its clip whenever AnimalSounds is
 * called.
 */
#include "game/wildlife/AudioManager.h"

#include "engine/core/SceneObject.h"
#include "engine/media/AudioSource.h"

namespace fh {

const TypeInfo& AudioManager::static_type() {
    return define_type<AudioManager>("AudioManager", [](auto& t) {
        t.template base<Script>();
        t.field("Attack", &AudioManager::Attack);
        t.field("Run", &AudioManager::Run);
        t.field("Walk", &AudioManager::Walk);
        t.field("Audio", &AudioManager::Audio);
        t.field("WalkSound", &AudioManager::WalkSound);
        t.field("RunSound", &AudioManager::RunSound);
        t.field("AttackSound", &AudioManager::AttackSound);
        t.op("AnimalSounds", &AudioManager::AnimalSounds);
    });
}

void AudioManager::on_start() {
    // Overwrites any flag values set before the start, so events have to raise them afterwards.
    Attack = Run = Walk = false;
    if (Audio)
        Audio->play();
    else
        log("AudioManager on " + object().path() + ": no Audio source; it stays silent");
}

// The first flag that is true wins, so Attack and Run together give AttackSound. With no flag set,
// the current clip stays.
void AudioManager::AnimalSounds() {
    if (!Audio) return;
    if (Attack)
        Audio->set_clip(AttackSound);
    else if (Run)
        Audio->set_clip(RunSound);
    else if (Walk)
        Audio->set_clip(WalkSound);
}

}  // namespace fh
