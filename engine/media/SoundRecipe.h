#pragma once
// How the game makes a sound of its own: layers of noise or tones, each shaped by an
// envelope and filters, summed and scaled to a peak. Written in content/sounds/bank.json
// (see SoundBank.h for the text) and rendered once, when the bank loads.

#include <cstdint>
#include <string>
#include <vector>

namespace fh {

enum class Wave { noise, sine, saw, square, triangle };

// One note of a layer that plays notes instead of one long tone.
struct SoundNote {
    float start_s = 0;
    float pitch = 60;     // MIDI note number: 69 is 440 Hz
    float seconds = 0.2f;
};

struct SoundLayer {
    Wave wave = Wave::noise;
    float start_s = 0;         // from the start of the sound
    float seconds = 0;         // 0: to the end of the sound
    float gain = 1;
    float freq_hz = 440;       // tones: the frequency at the start
    float freq_end_hz = 0;     // > 0: glides there (exponentially) by the layer's end
    float attack_s = 0.002f;   // linear rise
    float hold_s = 0;          // at full level after the attack
    float decay_s = 0;         // > 0: then falls by e every decay_s; 0: stays
    float lowpass_hz = 0;      // 0: none
    float lowpass_end_hz = 0;  // > 0: the low-pass moves there by the layer's end
    float highpass_hz = 0;     // 0: none
    float resonance = 0.707f;  // filter Q
    float tremolo_hz = 0, tremolo_depth = 0;  // amplitude wobble, depth 0..1
    float vibrato_hz = 0, vibrato_semitones = 0;
    float wander = 0;          // 0..1: slow random swell of the level (wind, surf)
    int scatter = 0;           // > 0: that many short copies at random times (birds, crickets)
    float scatter_seconds = 0.1f;  // length of each scattered copy
    std::vector<SoundNote> notes;  // when set, the layer plays these instead of one tone
};

struct SoundRecipe {
    float seconds = 1;     // length of the sound
    float peak = 0.8f;     // the loudest sample, 0..1
    bool loop = false;     // made to repeat without a seam (ambiences, music)
    std::uint32_t seed = 1;
    std::vector<SoundLayer> layers;
};

// Mono samples of the recipe at the rate given, peak-scaled. Deterministic per seed.
std::vector<float> synthesize(const SoundRecipe& recipe, int rate);

}  // namespace fh
