#pragma once
// A reference to a text file of the content folder, authored as its path there:
//   "GunUpgradeData": "guns.txt"
// The path is checked when the scene loads (relative, inside the content folder); the
// text is read by whoever needs it, through the world's TextFiles.

#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace fh {

struct TextFileRef {
    std::string path;  // "" = no file

    bool empty() const { return path.empty(); }

    // "" when the path may name a file of the content folder, else what is wrong:
    // absolute paths, "..", back slashes and control characters are refused.
    static std::string check_path(std::string_view path);
};

namespace detail {
template <>
struct FieldCodec<TextFileRef> {
    static constexpr ValueKind kind = ValueKind::text;
    static Value get(const TextFileRef& f) { return f.path; }
    static std::string set(TextFileRef& f, const Value& v);
};
}  // namespace detail

}  // namespace fh
