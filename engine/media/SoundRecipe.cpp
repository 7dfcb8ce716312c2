/*
 * Renders a recipe into mono samples by adding up voices. synthesize() splits each layer into one
 * voice, a voice per note or a number of scattered pieces, and render_voice() runs each through
 * oscillator, filters and level before adding it to the shared buffer. One Noise, seeded from the
 * recipe, serves all layers in turn, so the same recipe and rate give the same sound, and a change
 * to one layer can alter the random values later layers get. Loop blending comes after the layers,
 * and scaling to the recipe's peak comes last.
 */
#include "engine/media/SoundRecipe.h"

#include <algorithm>
#include <cmath>

namespace fh {

namespace {

constexpr float two_pi = 6.28318530718f;
constexpr float loop_fade_s = 0.25f;  // a looping sound's tail is blended into its head
constexpr float end_fade_s = 0.005f;  // every voice fades out this fast, so nothing clicks

struct Noise {
    std::uint32_t state;
    // A state of 0 would stay 0 through every shift and xor, so seed 0 is replaced.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float unit() { return 0.5f * (next() + 1.0f); }  // 0..1
};

// Second-order filter (the usual cookbook forms), coefficients set as it goes.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Changes only the coefficients. The past samples in x1 to y2 stay, so a sweep can retune the
    // filter in mid-sound without restarting it.
    void set(bool high, float hz, float q, int rate) {
        // Keeps the frequency below half the rate: at 48000 the ceiling is 21600, so an authored
        // 24000 is lowered to that.
        hz = std::clamp(hz, 10.0f, 0.45f * static_cast<float>(rate));
        const float w = two_pi * hz / static_cast<float>(rate);
        const float alpha = std::sin(w) / (2 * std::max(q, 0.1f));
        const float c = std::cos(w);
        const float a0 = 1 + alpha;
        if (high) {
            b0 = (1 + c) / 2 / a0;
            b1 = -(1 + c) / a0;
        } else {
            b0 = (1 - c) / 2 / a0;
            b1 = (1 - c) / a0;
        }
        b2 = b0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    float run(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Expects phase in 0..1. Only the noise wave draws from the generator; the tones leave it as it
// was.
float wave_at(Wave w, float phase, Noise& noise) {
    switch (w) {
        case Wave::noise: return noise.next();
        case Wave::sine: return std::sin(two_pi * phase);
        case Wave::saw: return 2 * phase - 1;
        case Wave::square: return phase < 0.5f ? 1.0f : -1.0f;
        // Rises from -1 at phase 0 to 1 at 0.5, then falls back to -1.
        case Wave::triangle: return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    }
    return 0;
}

float envelope(const SoundLayer& l, float t, float length_s, bool fade_end) {
    float e = 1;
    // With an attack of 0 this branch is not taken, so nothing divides by zero. decay_s is a time
    // constant: that long after the hold ends, the level is about 0.37. A decay of 0 keeps the
    // level full.
    if (t < l.attack_s) e = t / l.attack_s;
    else if (l.decay_s > 0 && t > l.attack_s + l.hold_s) e = std::exp(-(t - l.attack_s - l.hold_s) / l.decay_s);
    if (fade_end && length_s - t < end_fade_s) e *= std::max(0.0f, (length_s - t) / end_fade_s);
    return e;
}

// One stretch of a layer: a tone (or noise) from `first` for `count` samples, added to out.
void render_voice(const SoundLayer& l, float freq_hz, float freq_end_hz, std::vector<float>& out, long first,
                  long count, bool fade_end, int rate, Noise& noise) {
    const float r = static_cast<float>(rate);
    const float length_s = static_cast<float>(count) / r;
    Biquad low, high;
    const bool sweep = l.lowpass_hz > 0 && l.lowpass_end_hz > 0;
    if (l.lowpass_hz > 0) low.set(false, l.lowpass_hz, l.resonance, rate);
    if (l.highpass_hz > 0) high.set(true, l.highpass_hz, l.resonance, rate);
    // The wandering level: a random target every 0.7 s, eased towards.
    float wander_level = 1, wander_target = 1;
    float phase = 0;
    // A glide is even in pitch, not in hertz: from 110 to 50 the midpoint is about 74 Hz, not 80.
    // An end frequency of 0 means no glide.
    const float glide = freq_end_hz > 0 && freq_hz > 0 ? std::log(freq_end_hz / freq_hz) : 0;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        // Samples outside the buffer are dropped, so a voice may run past the end.
        if (at < 0 || at >= static_cast<long>(out.size())) continue;
        const float t = static_cast<float>(i) / r;
        const float along = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        // Retuned every 32 samples, which spares the power and trigonometry on the others.
        if (sweep && (i & 31) == 0)
            low.set(false, l.lowpass_hz * std::pow(l.lowpass_end_hz / l.lowpass_hz, along), l.resonance, rate);
        float f = freq_hz * std::exp(glide * along);
        if (l.vibrato_hz > 0) f *= std::exp2(l.vibrato_semitones / 12 * std::sin(two_pi * l.vibrato_hz * t));
        float x = wave_at(l.wave, phase, noise);
        // Phase is summed step by step, so a changing frequency bends the wave without a jump; the
        // floor keeps it in wave_at()'s range.
        phase += f / r;
        phase -= std::floor(phase);
        if (l.lowpass_hz > 0) x = low.run(x);
        if (l.highpass_hz > 0) x = high.run(x);
        float level = l.gain * envelope(l, t, length_s, fade_end);
        // Tremolo only lowers the level: a depth of 0.4 moves it between 1 and 0.6.
        if (l.tremolo_hz > 0) level *= 1 - l.tremolo_depth * 0.5f * (1 + std::sin(two_pi * l.tremolo_hz * t));
        if (l.wander > 0) {
            if (i % (rate * 7 / 10) == 0) wander_target = noise.unit();
            wander_level += (wander_target - wander_level) * (2.0f / r);
            level *= 1 - l.wander + l.wander * wander_level;
        }
        out[static_cast<size_t>(at)] += x * level;
    }
}

float midi_hz(float note) { return 440.0f * std::exp2((note - 69) / 12); }

}  // namespace

std::vector<float> synthesize(const SoundRecipe& recipe, int rate) {
    const float r = static_cast<float>(rate);
    const long length = std::max(1L, std::lround(recipe.seconds * r));
    const long fade = recipe.loop ? std::min(length / 2, std::lround(loop_fade_s * r)) : 0;
    std::vector<float> out(static_cast<size_t>(length + fade), 0.0f);
    Noise noise(recipe.seed);
    for (const SoundLayer& l : recipe.layers) {
        const long first = std::lround(l.start_s * r);
        // A layer without a length of its own runs to the buffer's end, loop tail included. A
        // start beyond the end makes count negative, and nothing is rendered.
        const long count = l.seconds > 0 ? std::lround(l.seconds * r) : length + fade - first;
        const bool fade_end = !(recipe.loop && l.seconds <= 0);  // a layer that loops has no end
        if (!l.notes.empty()) {
            // Notes take precedence over scatter; their pitch replaces the layer's frequencies,
            // and their starts count from the layer's.
            for (const SoundNote& n : l.notes)
                render_voice(l, midi_hz(n.pitch), 0, out, first + std::lround(n.start_s * r), std::lround(n.seconds * r),
                             true, rate, noise);
        } else if (l.scatter > 0) {
            const long piece = std::max(1L, std::lround(l.scatter_seconds * r));
            for (int k = 0; k < l.scatter; ++k) {
                // Starts are spread so that a piece ends within the layer's stretch when it fits;
                // pieces may overlap.
                const long at = first + static_cast<long>(noise.unit() * static_cast<float>(std::max(1L, count - piece)));
                const float jitter = 0.85f + 0.3f * noise.unit();  // no two calls quite alike
                render_voice(l, l.freq_hz * jitter, l.freq_end_hz * jitter, out, at, piece, true, rate, noise);
            }
        } else {
            render_voice(l, l.freq_hz, l.freq_end_hz, out, first, count, fade_end, rate, noise);
        }
    }
    // A loop's tail, rendered past its length, is blended into its head.
    for (long i = 0; i < fade; ++i) {
        // At i = 0 the weight is all on the tail's first sample, the one that follows the last
        // sample kept, so the repeat joins without a step.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        out[static_cast<size_t>(i)] = out[static_cast<size_t>(i)] * w + out[static_cast<size_t>(length + i)] * (1 - w);
    }
    out.resize(static_cast<size_t>(length));
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // Silence is left alone, which avoids dividing by zero. Otherwise the loudest sample lands on
    // the recipe's peak: 1.5 with peak 0.9 scales by 0.6. Layer gains therefore set only the
    // balance between layers.
    if (peak > 0) {
        const float scale = std::clamp(recipe.peak, 0.0f, 1.0f) / peak;
        for (float& s : out) s *= scale;
    }
    return out;
}

}  // namespace fh
