/*
 * Checks an authored path character by character, then folder by folder, and stores it in the
 * reference only when nothing is wrong, so a refused value leaves the old path in place.
 */
#include "game/armory/TextFileRef.h"

namespace fh {

std::string TextFileRef::check_path(std::string_view path) {
    if (path.empty()) return "";
    if (path.front() == '/') return "an absolute path; name a file inside the content folder";
    for (char ch : path) {
        if (ch == '\\') return "a back slash; separate folders with '/'";
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return "a control character in the path";
    }
    size_t start = 0;
    // Running once more when start equals the size catches a trailing slash: "guns/" reaches start
    // 5 with size 5, and the empty last part is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") return "\"..\" leaves the content folder";
        if (part.empty()) return "an empty folder name in the path";
        start = end + 1;
    }
    return "";
}

namespace detail {
std::string FieldCodec<TextFileRef>::set(TextFileRef& f, const Value& v) {
    if (v.kind() != ValueKind::text) return std::string("expected a file path as text, got ") + kind_name(v.kind());
    const auto& path = std::get<std::string>(v.data);
    std::string err = TextFileRef::check_path(path);
    if (!err.empty()) return "\"" + path + "\": " + err;
    f.path = path;
    return "";
}
}  // namespace detail

}  // namespace fh
