/*
 * Turns the text of a sound bank into a map from clip name to checked recipe, and later into
 * samples. load() reads the file and hands its text to load_text(), which empties the map, parses
 * the JSON and gives each entry to a RecipeReader of its own; a recipe with a problem is left out
 * while the others are kept. Problems gather as text in the caller's list instead of stopping at
 * the first. Samples stay empty until make_sounds() runs, so a player has to call it after loading
 * and before playing what find() returns.
 */
#include "engine/media/SoundBank.h"

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/media/ClipText.h"

namespace fh {

using json = nlohmann::json;

namespace {

std::uint32_t name_seed(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a: the same name always sounds the same
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // give such names a different seed there.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Reads one recipe; every problem is added to errors with where it lies.
class RecipeReader {
public:
    // Made anew for each recipe, since ok_ never goes back to true after a problem.
    RecipeReader(std::string where, std::vector<std::string>& errors) : where_(std::move(where)), errors_(errors) {}
    bool ok() const { return ok_; }

    // Goes on after a bad field so that one load can report several. The recipe may then be half
    // filled, and load_text() drops it.
    void read(const json& j, SoundRecipe& r) {
        if (!j.is_object()) return fail("", "expected a recipe {\"seconds\": ..., \"layers\": [...]}");
        for (auto& [key, v] : j.items()) {
            if (key == "seconds") number(v, key, r.seconds, 0.001f, 120);
            else if (key == "peak") number(v, key, r.peak, 0, 1);
            else if (key == "loop") flag(v, key, r.loop);
            else if (key == "layers") layers(v, r);
            else fail(key, "unknown field");
        }
        // Asks only whether the key is there, so a present but wrong value is not reported as
        // missing too.
        if (!j.contains("seconds")) fail("seconds", "missing: how long the sound is");
        if (!j.contains("layers")) fail("layers", "missing: the sound needs at least one layer");
    }

private:
    // With where_ "bank.json: RifleShot" and field "layers[0].gain" the entry begins "bank.json:
    // RifleShot.layers[0].gain: ".
    void fail(const std::string& field, const std::string& what) {
        ok_ = false;
        errors_.push_back(where_ + (field.empty() ? "" : "." + field) + ": " + what);
    }
    // A refused value leaves out untouched, at its default.
    void number(const json& v, const std::string& key, float& out, float lo, float hi) {
        if (!v.is_number()) return fail(key, "expected a number, got " + v.dump());
        float x = v.get<float>();
        // Both bounds are allowed. The negated form would refuse a NaN too, as each comparison
        // with it is false.
        if (!(x >= lo && x <= hi)) return fail(key, v.dump() + " is outside " + json(lo).dump() + ".." + json(hi).dump());
        out = x;
    }
    void flag(const json& v, const std::string& key, bool& out) {
        if (!v.is_boolean()) return fail(key, "expected true or false");
        out = v.get<bool>();
    }
    // The ceiling of the second number comes from the caller because its unit differs: depth up to
    // 1 for tremolo, semitones up to 24 for vibrato.
    void pair(const json& v, const std::string& key, float& a, float& b, float hi_b) {
        if (!v.is_array() || v.size() != 2) return fail(key, "expected [hz, amount]");
        number(v[0], key + "[0]", a, 0, 200);
        number(v[1], key + "[1]", b, 0, hi_b);
    }
    void layers(const json& v, SoundRecipe& r) {
        if (!v.is_array() || v.empty()) return fail("layers", "expected a list of one or more layers");
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string at = "layers[" + std::to_string(i) + "]";
            const json& lj = v[i];
            if (!lj.is_object()) {
                fail(at, "expected a layer {\"wave\": ...}");
                continue;
            }
            SoundLayer l;
            for (auto& [key, x] : lj.items()) {
                const std::string k = at + "." + key;
                if (key == "wave") wave(x, k, l.wave);
                else if (key == "start") number(x, k, l.start_s, 0, 120);
                else if (key == "seconds") number(x, k, l.seconds, 0, 120);
                else if (key == "gain") number(x, k, l.gain, 0, 10);
                else if (key == "freq") number(x, k, l.freq_hz, 1, 20000);
                else if (key == "freq_end") number(x, k, l.freq_end_hz, 1, 20000);
                else if (key == "attack") number(x, k, l.attack_s, 0, 60);
                else if (key == "hold") number(x, k, l.hold_s, 0, 60);
                else if (key == "decay") number(x, k, l.decay_s, 0, 60);
                else if (key == "lowpass") number(x, k, l.lowpass_hz, 10, 24000);
                else if (key == "lowpass_end") number(x, k, l.lowpass_end_hz, 10, 24000);
                else if (key == "highpass") number(x, k, l.highpass_hz, 10, 24000);
                else if (key == "q") number(x, k, l.resonance, 0.1f, 30);
                else if (key == "tremolo") pair(x, k, l.tremolo_hz, l.tremolo_depth, 1);
                else if (key == "vibrato") pair(x, k, l.vibrato_hz, l.vibrato_semitones, 24);
                else if (key == "wander") number(x, k, l.wander, 0, 1);
                else if (key == "scatter") scatter(x, k, l.scatter);
                else if (key == "scatter_seconds") number(x, k, l.scatter_seconds, 0.001f, 10);
                else if (key == "notes") notes(x, k, l.notes);
                else fail(k, "unknown field");
            }
            // Tested after the loop, once both fields have been read. render_voice() sweeps only
            // when both are above 0, so an end frequency alone would have no effect.
            if (l.lowpass_end_hz > 0 && l.lowpass_hz <= 0) fail(at + ".lowpass_end", "needs a lowpass to start from");
            r.layers.push_back(std::move(l));
        }
    }
    void wave(const json& v, const std::string& key, Wave& out) {
        // A new wave needs an entry here, its name in the message below and a case in wave_at().
        static const std::pair<const char*, Wave> names[] = {
            {"noise", Wave::noise}, {"sine", Wave::sine}, {"saw", Wave::saw}, {"square", Wave::square}, {"triangle", Wave::triangle}};
        if (v.is_string())
            for (auto& [n, w] : names)
                if (v.get<std::string>() == n) {
                    out = w;
                    return;
                }
        fail(key, "expected one of noise, sine, saw, square, triangle, got " + v.dump());
    }
    void scatter(const json& v, const std::string& key, int& out) {
        // A count written as 3.0 is a float to the parser and is refused; 0 passes and means no
        // scattering.
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 1000)
            return fail(key, "expected a count 0..1000, got " + v.dump());
        out = v.get<int>();
    }
    // An empty list passes, and synthesize() then treats the layer as one without notes. Pitches
    // may be fractional: 60.5 lies halfway between two semitones.
    void notes(const json& v, const std::string& key, std::vector<SoundNote>& out) {
        if (!v.is_array()) return fail(key, "expected [[start, midi note, seconds], ...]");
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string k = key + "[" + std::to_string(i) + "]";
            if (!v[i].is_array() || v[i].size() != 3) {
                fail(k, "expected [start, midi note, seconds]");
                continue;
            }
            SoundNote n;
            number(v[i][0], k + "[0]", n.start_s, 0, 120);
            number(v[i][1], k + "[1]", n.pitch, 0, 127);
            number(v[i][2], k + "[2]", n.seconds, 0.001f, 60);
            out.push_back(n);
        }
    }

    std::string where_;
    std::vector<std::string>& errors_;
    bool ok_ = true;
};

}  // namespace

bool SoundBank::load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The bank is emptied although nothing was read, and the path is kept for check_clip() to
        // name in its message.
        source_ = file.string();
        loaded_ = false;
        sounds_.clear();
        errors.push_back(file.string() + ": no sound bank there");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return load_text(ss.str(), file.string(), errors);
}

bool SoundBank::load_text(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    // The caller's list may already hold problems from elsewhere; only those added from here on
    // make the load fail.
    const size_t before = errors.size();
    source_ = source;
    loaded_ = false;
    made_ = false;
    sounds_.clear();
    // Two recipes under one name (two people adding the same clip) would leave one unheard.
    std::set<std::string> seen;
    std::vector<std::string> twice;
    // The parsed object keeps one value per key, so a repeat can be seen only during parsing. Keys
    // at depth 1 are the clip names; deeper ones such as "wave" rightly recur from layer to layer.
    // Returning true keeps the value.
    auto note_names = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1 && !seen.insert(parsed.get<std::string>()).second)
            twice.push_back(parsed.get<std::string>());
        return true;
    };
    json j;
    try {
        j = json::parse(text, note_names);
    } catch (const json::exception& e) {
        errors.push_back(source + ": malformed JSON: " + e.what());
        return false;
    }
    if (!j.is_object()) {
        errors.push_back(source + ": a sound bank is {\"ClipName\": {recipe}, ...}");
        return false;
    }
    // Set even if recipes fail below, which lets check_clip() tell a missing bank from a missing
    // recipe.
    loaded_ = true;
    for (const std::string& name : twice) errors.push_back(source + ": " + name + ": named twice; keep one recipe");
    for (auto& [name, rj] : j.items()) {
        SoundRecipe recipe;
        // Seeding by name keeps a sound's noise the same wherever its recipe stands in the file.
        recipe.seed = name_seed(name);
        RecipeReader reader(source + ": " + name, errors);
        reader.read(rj, recipe);
        if (!reader.ok()) continue;
        Sound s;
        s.name = name;
        s.loop = recipe.loop;
        s.recipe = std::move(recipe);
        sounds_.emplace(name, std::move(s));
    }
    return errors.size() == before;
}

void SoundBank::make_sounds() {
    // synthesize() returns at least one sample, so empty means not yet rendered, and a repeated
    // call renders nothing twice.
    for (auto& [name, s] : sounds_)
        if (s.samples.empty()) s.samples = synthesize(s.recipe, rate);
    made_ = true;
}

// Null when the name is unknown. The pointer holds until the next load clears the map;
// make_sounds() fills the samples in place.
const SoundBank::Sound* SoundBank::find(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sounds_) out.push_back(n);
    return out;
}

// "RifleShot:0.4" is looked up as RifleShot; the length is parsed but plays no part in the answer.
std::string SoundBank::check_clip(std::string_view clip_text) const {
    if (clip_text.empty()) return "";
    std::string name;
    float length = 0;
    if (!detail::parse_clip_text(clip_text, name, length).empty()) return "";  // the field itself says what is wrong
    if (find(name)) return "";
    if (!loaded()) return "clip \"" + name + "\": no sound bank to make it from" + (source_.empty() ? "" : " (" + source_ + ")");
    return "no sound recipe for clip \"" + name + "\" in " + source_ + "; add one there";
}

}  // namespace fh
