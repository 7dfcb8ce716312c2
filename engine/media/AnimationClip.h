#pragma once
// One clip of a clip player: a name, a length and whether it wraps round.
//
// Authored as text "name:seconds" or "name:seconds:loop", e.g. "Walk:1.2:loop".

#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace fh {

struct AnimationClip {
    std::string name;
    float length_s = 0;  // at speed 1
    bool loop = false;
    float speed = 1;     // this clip's own playback speed; scripts set it, not authored

    // "" or what is wrong with the text.
    static std::string parse(std::string_view text, AnimationClip& out);
    std::string to_text() const;
};

namespace detail {
template <>
struct FieldCodec<AnimationClip> {
    static constexpr ValueKind kind = ValueKind::text;
    static Value get(const AnimationClip& f) { return f.to_text(); }
    static std::string set(AnimationClip& f, const Value& v);
};
}  // namespace detail

}  // namespace fh
