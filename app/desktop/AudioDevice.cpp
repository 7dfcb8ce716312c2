/*
 * Opens the default sound output and feeds it from the mixer through SDL's callback, which runs on
 * SDL's own thread. Each early return in the constructor leaves the device at 0, which the frame
 * step and the destructor take as nothing to do.
 */
#include "app/desktop/AudioDevice.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/media/AudioMixer.h"

namespace fh {

AudioDevice::AudioDevice(World& world, SoundBank& bank, bool mute) {
    if (mute) {
        log_line("sound: muted");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_line(std::string("sound: no audio (") + SDL_GetError() + "); playing on silently");
        return;
    }
    // Noted so that the destructor shuts down just what was started, even when no device opens.
    subsystem_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string(driver) == "dummy") {
        log_line("sound: the dummy audio driver plays nothing; playing on silently");
        return;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = SoundBank::rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 256;  // 5.3 ms at 48 kHz
    want.callback = [](void* self, Uint8* stream, int bytes) { pull(self, stream, bytes); };
    want.userdata = this;
    // Rate and buffer size may differ from the request, but SDL converts format and channels, so
    // pull can count on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        log_line(std::string("sound: no audio device (") + SDL_GetError() + "); playing on silently");
        return;
    }
    // Devices open paused, so the mixer is in place before the first pull.
    mixer_ = std::make_unique<AudioMixer>(world, bank, got.freq);
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // no pull runs after this
    // Must follow the close, since a running pull uses the mixer.
    mixer_.reset();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::frame() {
    if (!device_) return;
    const bool rest = mixer_->held_by_pause();
    // SDL is called just when the resting state changes.
    if (rest == resting_) return;
    resting_ = rest;
    SDL_PauseAudioDevice(device_, rest ? 1 : 0);
}

void AudioDevice::pull(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // A stereo frame is two floats, 8 bytes, so 2048 bytes ask for 256 frames.
    device->mixer_->render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace fh
