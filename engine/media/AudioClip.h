#pragma once
// A sound clip as the scripts see it: a name and a length. The mixer finds the samples by
// name in the sound bank (SoundBank.h); headless runs only need the length to know when
// a sound is over.
//
// Authored as text "name:seconds", e.g. "clip": "Roar:2.5"; "" is no clip. The scene
// loader refuses a name with no recipe in the bank.

#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace fh {

struct AudioClip {
    std::string name;   // "" = no clip
    float length_s = 0;  // at pitch 1

    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;

    // "" or what is wrong with the text.
    static std::string parse(std::string_view text, AudioClip& out);
    std::string to_text() const;
};

namespace detail {
template <>
struct FieldCodec<AudioClip> {
    static constexpr ValueKind kind = ValueKind::text;
    static constexpr const char* catalogue = "sound clip";  // the content loader checks the name
    static Value get(const AudioClip& f) { return f.to_text(); }
    static std::string set(AudioClip& f, const Value& v);
};
}  // namespace detail

}  // namespace fh
