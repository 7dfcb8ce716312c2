#pragma once
// The sounds the game makes itself: content/sounds/bank.json maps every clip name the
// scenes use to a recipe (SoundRecipe.h), rendered once when the bank loads.
//
//   {
//     "RifleShot": {"seconds": 0.4, "peak": 0.9, "layers": [
//       {"wave": "noise", "decay": 0.06, "lowpass": 6000, "lowpass_end": 900},
//       {"wave": "sine", "freq": 110, "freq_end": 50, "decay": 0.08, "gain": 0.8}]},
//     "HuntAmbience": {"seconds": 8, "loop": true, "peak": 0.3, "layers": [...]}
//   }
//
// Recipe fields: seconds, peak (0..1, default 0.8), loop, layers. Layer fields (times in
// seconds, frequencies in Hz): wave (noise, sine, saw, square, triangle), start, seconds,
// gain, freq, freq_end, attack, hold, decay, lowpass, lowpass_end, highpass, q,
// tremolo [hz, depth], vibrato [hz, semitones], wander, scatter, scatter_seconds,
// notes [[start, midi note, seconds], ...].
//
// A clip in a scene ("RifleShot:0.4") names a sound of the bank by what stands before the
// colon; the scene loader refuses a clip whose name has no recipe. Loading checks the
// recipes; the samples are made by make_sounds(), once, by whoever is going to play them
// (a mixer), so headless runs that play nothing do not pay for them.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/SoundRecipe.h"

namespace fh {

class SoundBank {
public:
    static constexpr int rate = 48000;  // the rate sounds are rendered at

    struct Sound {
        std::string name;
        std::vector<float> samples;  // mono, at `rate`; empty until make_sounds()
        bool loop = false;           // repeats without a seam
        SoundRecipe recipe;
    };

    // Reads and renders every recipe of the file; each problem goes to errors as
    // "file: Name.field: what". Sounds whose recipes check out are kept either way.
    bool load(const std::filesystem::path& file, std::vector<std::string>& errors);
    bool load_text(std::string_view json, const std::string& source, std::vector<std::string>& errors);

    bool loaded() const { return loaded_; }
    const std::string& source() const { return source_; }
    const Sound* find(std::string_view name) const;
    size_t size() const { return sounds_.size(); }
    std::vector<std::string> names() const;

    // Renders every sound that has no samples yet.
    void make_sounds();
    bool sounds_made() const { return made_; }

    // "" when the clip text ("Name:seconds", or "") names a sound of the bank, else why not.
    std::string check_clip(std::string_view clip_text) const;

private:
    std::string source_;  // the file, also when it could not be read
    bool loaded_ = false;
    bool made_ = false;
    std::map<std::string, Sound, std::less<>> sounds_;
};

}  // namespace fh
