#pragma once
// The sound card: an SDL audio device (48 kHz stereo float, buffers of about 5 ms) that
// pulls the mixer over the session's scene. It rests while the listener's pause holds
// every sound. Muted, with no device, or on SDL's dummy driver, nothing opens and the
// game plays on silently after one log line.

#include <memory>

namespace fh {

class AudioMixer;
class SoundBank;
class World;

class AudioDevice {
public:
    AudioDevice(World& world, SoundBank& bank, bool mute);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool is_open() const { return device_ != 0; }
    // Once a frame, after the world's step.
    void frame();

private:
    static void pull(void* self, unsigned char* stream, int bytes);

    std::unique_ptr<AudioMixer> mixer_;
    unsigned device_ = 0;
    bool subsystem_ = false;
    bool resting_ = false;
};

}  // namespace fh
