/*
 * Turns a sound clip's text into an AudioClip and back, with empty text standing for no clip in
 * both directions.
 */
#include "engine/media/AudioClip.h"

#include "engine/media/ClipText.h"

namespace fh {

std::string AudioClip::parse(std::string_view text, AudioClip& out) {
    // Empty text is valid here and clears out; text that fails to parse leaves it as it was.
    if (text.empty()) {
        out = AudioClip{};
        return "";
    }
    AudioClip c;
    std::string err = detail::parse_clip_text(text, c.name, c.length_s);
    if (err.empty()) out = std::move(c);
    return err;
}

std::string AudioClip::to_text() const {
    // A clip without a name is written as "", whatever its length, so that it reads back as no
    // clip.
    if (empty()) return "";
    return name + ":" + format_float(length_s);
}

namespace detail {
std::string FieldCodec<AudioClip>::set(AudioClip& f, const Value& v) {
    if (v.kind() != ValueKind::text) return std::string("expected a clip as text, got ") + kind_name(v.kind());
    return AudioClip::parse(std::get<std::string>(v.data), f);
}
}  // namespace detail

}  // namespace fh
