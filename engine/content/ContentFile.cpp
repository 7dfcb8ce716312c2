/*
 * Resolves the content folder and the named file to their real paths, compares the two, and only
 * then opens the file and reads it whole.
 */
#include "engine/content/ContentFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fh {

namespace fs = std::filesystem;

std::string read_content_file(const fs::path& root, const fs::path& relative, std::string& out) {
    const fs::path full = root / relative;
    std::error_code ec;
    const fs::path folder = fs::canonical(root, ec);
    if (ec) return "cannot open " + full.string() + " (no content folder " + root.string() + ")";
    const fs::path file = fs::canonical(full, ec);
    if (ec) return "cannot open " + full.string();
    // Links resolved: the file must still lie under the folder.
    auto [in_folder, in_file] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    // Compared by path elements, not characters, so "content2" does not pass for "content". The
    // second test refuses the folder itself.
    if (in_folder != folder.end() || in_file == file.end())
        return full.string() + " leads outside the content folder (to " + file.string() + ")";
    if (!fs::is_regular_file(file, ec)) return "cannot open " + full.string() + " (not a file)";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open " + full.string();
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit of ss but not the bad bit here, so it reads as empty text.
    if (in.bad()) return "cannot read " + full.string();
    out = ss.str();
    return "";
}

}  // namespace fh
