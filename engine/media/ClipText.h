#pragma once
// The "name:seconds" text that clips are authored in, shared by sound and animation clips.

#include <string>
#include <string_view>

namespace fh::detail {

// Splits "name:seconds"; "" on success, else what is wrong. The name is everything
// before the last ':' so names may hold colons.
std::string parse_clip_text(std::string_view text, std::string& name, float& length_s);

}  // namespace fh::detail
