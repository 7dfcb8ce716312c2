/*
 * Carries three settings between the store, the sliders and what they act on. on_create seeds the
 * store on a first run and sets the sliders from it; after that the sliders lead, and on_frame
 * sends their values outward through the three Control methods. The restore has to come first,
 * since a slider left unset would overwrite the stored value with its own on the next frame. The
 * frame path only sets values in the store, and on_quit also saves them.
 */
#include "game/rewards/VolumeControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Slider.h"
#include "shooter/MouseLook.h"

namespace fh {

namespace {
// The look speed used while the store holds none.
constexpr float default_sensitivity = 5.0f;
}

const TypeInfo& VolumeControl::static_type() {
    return define_type<VolumeControl>("VolumeControl", [](auto& t) {
        t.template base<Script>();
        t.field("Musicslider", &VolumeControl::Musicslider);
        t.field("soundSlider", &VolumeControl::soundSlider);
        t.field("sensitivity", &VolumeControl::sensitivity);
        t.field("Source", &VolumeControl::Source);
        t.field("AudioSources", &VolumeControl::AudioSources);
        t.op("VolumControl", &VolumeControl::VolumControl);
        t.op("SoundControl", &VolumeControl::SoundControl);
        t.op("SensitivityControl", &VolumeControl::SensitivityControl);
        t.check(&VolumeControl::check_load);
    });
}

// Restore.
void VolumeControl::on_create() {
    PrefStore& store = prefs();
    // 1. First run.
    if (store.get_int("1") == 0) {
        // The key "1" records that the defaults were written. Testing the volumes themselves would
        // turn a player's chosen 0 back to full.
        store.set_float("CurVol", 1.0f);
        store.set_float("Sound", 1.0f);
        store.set_int("1", 1);
    }
    // 2. The music plays from now on.
    if (AudioSource* own = object().get_component<AudioSource>()) own->play();
    // 3.
    if (Musicslider) {
        Musicslider->set_value(store.get_float("CurVol"));
        if (Source) {
            // Keeps the music on its own slider; otherwise the master volume set by the sound
            // slider would act on it too.
            Source->ignore_listener_volume = true;
            // Read back from the slider rather than the store, so that source and slider start out
            // equal.
            Source->volume = Musicslider->value();
        }
    } else {
        log("No Slider Dectected");
    }
    // 4.
    AudioSystem* audio = world().find_system<AudioSystem>();
    if (soundSlider && audio) {
        audio->set_master_volume(store.get_float("Sound"));
        soundSlider->set_value(audio->master_volume());
    }
    // 5.
    if (sensitivity) {
        const float stored = store.get_float("Sensitivity", default_sensitivity);
        // look_speed is static, so this applies to the whole MouseLook class and not to one
        // instance.
        MouseLook::look_speed = stored;
        sensitivity->set_value(stored);
    }
}

// Apply: every slider into its target and the store, moved or not.
void VolumeControl::on_frame() {
    // 1. Sources made since the last frame get the sound volume too.
    AudioSources.clear();
    // Must run before SoundControl, which walks this list. Without an audio system the list stays
    // empty.
    if (AudioSystem* audio = world().find_system<AudioSystem>())
        for (AudioSource* s : audio->sources()) AudioSources.emplace_back(s);
    // 2.-4.
    if (Musicslider) VolumControl(Musicslider->value());
    if (soundSlider) SoundControl(soundSlider->value());
    if (sensitivity) SensitivityControl(sensitivity->value());
}

void VolumeControl::check_load(LoadReport& report) const {
    if (!object().get_component<AudioSource>()) report.warn("", "no audio source on its object; no music is started");
    // A missing Source matters only with a music slider, which would then have nothing to drive.
    if (Musicslider && !Source) report.warn("Source", "a music slider but no music source");
}

// Store all.
void VolumeControl::on_quit() {
    PrefStore& store = prefs();
    if (AudioSource* own = object().get_component<AudioSource>()) {
        store.set_float("CurVol", own->volume);
        store.save();
    }
    // The slider holds the player's choice; the master volume may be the game over's silence.
    if (AudioSystem* audio = world().find_system<AudioSystem>()) {
        store.set_float("Sound", soundSlider ? soundSlider->value() : audio->master_volume());
        store.save();
    }
    // Taken from the static and not from the slider, so there is a value to store even without a
    // slider.
    store.set_float("Sensitivity", MouseLook::look_speed);
    store.save();
}

// The choice is stored even when there is no Source to apply it to. There is no save here because
// this runs every frame.
void VolumeControl::VolumControl(float volumControl) {
    if (Source) Source->volume = volumControl;
    prefs().set_float("CurVol", volumControl);
}

void VolumeControl::SoundControl(float soundControl) {
    AudioSource* music = Source.get();
    // The music is skipped, or this pass would overwrite the volume VolumControl has just set. The
    // null test covers references whose source is gone.
    for (const Ref<AudioSource>& s : AudioSources)
        if (AudioSource* source = s.get(); source && source != music) source->volume = soundControl;
    // This runs every frame, so a missing audio system is reported once only.
    if (AudioSystem* audio = world().find_system<AudioSystem>())
        audio->set_master_volume(soundControl);
    else
        world().warn_once(*this, "no audio", "VolumeControl: there is no audio system; the master volume stays");
    prefs().set_float("Sound", soundControl);
}

void VolumeControl::SensitivityControl(float sensitivityControl) {
    MouseLook::look_speed = sensitivityControl;
    prefs().set_float("Sensitivity", sensitivityControl);
}

}  // namespace fh
