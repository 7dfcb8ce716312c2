#pragma once
// The settings sliders: music volume, master sound volume and look sensitivity. Restores
// the three from the store when created, pushes every slider there is into its target
// and the store every frame, and stores them again when the game quits. Every slider is
// optional. The audio source on its own object is the music, and it starts playing.

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class AudioSource;
class Slider;

class VolumeControl : public Script {
    FH_COMPONENT(VolumeControl)
public:
    Ref<Slider> Musicslider;  // optional: music volume, 0-1
    Ref<Slider> soundSlider;  // optional: master volume, 0-1
    Ref<Slider> sensitivity;  // optional: look speed
    Ref<AudioSource> Source;  // the music; exempt from the master volume while there is a music slider
    std::vector<Ref<AudioSource>> AudioSources;  // every audio source of the scene, found anew each frame

    void on_create() override;
    void on_frame() override;
    void on_quit() override;

    void VolumControl(float volumControl);
    void SoundControl(float soundControl);
    void SensitivityControl(float sensitivityControl);

private:
    void check_load(LoadReport& report) const;
};

}  // namespace fh
