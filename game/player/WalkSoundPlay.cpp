/*
 * Plays a footstep when this object's trigger meets a collider tagged "Terrain" while the animal
 * at the root of its hierarchy is running. AudioPlay is the gate: a played step shuts it and
 * againAudioplay() opens it 0.01 s later, so contacts arriving together make one sound.
 */
#include "game/player/WalkSoundPlay.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/hunt/RunningAnimal.h"

namespace fh {

const TypeInfo& WalkSoundPlay::static_type() {
    return define_type<WalkSoundPlay>("WalkSoundPlay", [](auto& t) {
        t.template base<Script>();
        t.field("WalkSound", &WalkSoundPlay::WalkSound);
        t.field("WalkAudioSource", &WalkSoundPlay::WalkAudioSource);
        t.field("AudioPlay", &WalkSoundPlay::AudioPlay);
        t.op("againAudioplay", &WalkSoundPlay::againAudioplay);
    });
}

void WalkSoundPlay::on_start() { AudioPlay = true; }

void WalkSoundPlay::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("Terrain")) return;
    // A clock scale of 0 means time stands still, so no step sounds then.
    if (clock().scale() == 0) return;
    // The gate is tested first, which spares the search of the root while it is shut.
    if (!AudioPlay || !root_running()) return;
    AudioSource* source = WalkAudioSource.get();
    if (!source) {
        if (!warned_no_source_) log("WalkSoundPlay on " + object().path() + ": no WalkAudioSource; footsteps are silent");
        warned_no_source_ = true;
        return;
    }
    source->set_clip(WalkSound);
    source->play();
    AudioPlay = false;
    invoke("againAudioplay", 0.01f);
}

void WalkSoundPlay::againAudioplay() { AudioPlay = true; }

bool WalkSoundPlay::root_running() const {
    // The dinosaur's script on the root of this hierarchy says whether it runs.
    SceneObject& root = transform().root()->object();
    // A root without a RunningAnimal counts as not running and is logged once.
    if (const RunningAnimal* animal = RunningAnimal::of(root)) return animal->is_running();
    if (!warned_no_runner_)
        log("WalkSoundPlay on " + object().path() + ": no AttackingAI with IsRuning on " + root.path() +
            "; no footsteps");
    warned_no_runner_ = true;
    return false;
}

}  // namespace fh
