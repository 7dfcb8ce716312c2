/*
 * Turns a clip's text into an AnimationClip and back; parse fills a local clip and writes out only
 * on success, so a bad text leaves the old value standing.
 */
#include "engine/media/AnimationClip.h"

#include "engine/media/ClipText.h"

namespace fh {

std::string AnimationClip::parse(std::string_view text, AnimationClip& out) {
    AnimationClip c;
    constexpr std::string_view loop_suffix = ":loop";
    // The suffix comes off first: "Walk:1.2:loop" reaches the shared parser as "Walk:1.2". A bare
    // ":loop" is not longer than the suffix and is passed on whole.
    if (text.size() > loop_suffix.size() && text.substr(text.size() - loop_suffix.size()) == loop_suffix) {
        c.loop = true;
        text.remove_suffix(loop_suffix.size());
    }
    std::string err = detail::parse_clip_text(text, c.name, c.length_s);
    if (err.empty()) out = std::move(c);
    return err;
}

// speed is not written, so a clip read back from its text plays at 1.
std::string AnimationClip::to_text() const { return name + ":" + format_float(length_s) + (loop ? ":loop" : ""); }

namespace detail {
std::string FieldCodec<AnimationClip>::set(AnimationClip& f, const Value& v) {
    if (v.kind() != ValueKind::text) return std::string("expected a clip as text, got ") + kind_name(v.kind());
    return AnimationClip::parse(std::get<std::string>(v.data), f);
}
}  // namespace detail

}  // namespace fh
