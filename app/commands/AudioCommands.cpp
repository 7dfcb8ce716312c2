/*
 * Offers the audio listener's volume and pause switch to the console as if they were statics of a
 * type. Each getter and setter finds the audio system through the World at the moment of the call
 * and copes with there being none.
 */
#include "app/commands/AudioCommands.h"

#include "app/Console.h"
#include "engine/media/AudioSystem.h"

namespace fh {

namespace {

// The run's audio system at the time of the call: a scene load keeps it, a new session does not.
AudioSystem* audio_of(World& world) { return world.find_system<AudioSystem>(); }

}  // namespace

void add_audio_commands(Console& console) {
    World* world = &console.world();

    StaticInfo volume;
    volume.name = "master_volume";
    volume.kind = ValueKind::real;
    volume.get = [world]() -> Value {
        AudioSystem* audio = audio_of(*world);
        // An empty value tells a run without audio apart from one whose volume is 0.
        return audio ? Value(audio->master_volume()) : Value();
    };
    volume.set = [world](const Value& v) -> std::string {
        AudioSystem* audio = audio_of(*world);
        // A setter answers with the reason for a refusal; an empty string means the value was set.
        if (!audio) return "this run has no audio system";
        audio->set_master_volume(v.as_float());
        return "";
    };
    console.add_static("AudioSystem", std::move(volume));

    StaticInfo paused;
    paused.name = "paused";
    paused.kind = ValueKind::boolean;
    paused.get = [world]() -> Value {
        AudioSystem* audio = audio_of(*world);
        return audio ? Value(audio->paused()) : Value();
    };
    paused.set = [world](const Value& v) -> std::string {
        AudioSystem* audio = audio_of(*world);
        if (!audio) return "this run has no audio system";
        audio->set_paused(v.as_bool());
        return "";
    };
    console.add_static("AudioSystem", std::move(paused));
}

}  // namespace fh
