/*
 * Parses the authored clip text in one pass, writing the caller's name and length only once the
 * whole text has proved valid.
 */
#include "engine/media/ClipText.h"

#include <charconv>
#include <cmath>

namespace fh::detail {

std::string parse_clip_text(std::string_view text, std::string& name, float& length_s) {
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return "expected \"name:seconds\", got \"" + std::string(text) + "\"";
    std::string_view number = text.substr(colon + 1);
    float len = 0;
    // Stopping before the end counts as failure, so "roar:2.5s" is refused and "roar:2.5" gives
    // 2.5.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), len);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(len) || len <= 0)
        return "clip length must be a number of seconds above 0 in \"" + std::string(text) + "\"";
    name.assign(text.substr(0, colon));
    length_s = len;
    return "";
}

}  // namespace fh::detail
