#include "game/armory/TextFiles.h"

#include <fstream>
#include <sstream>

#include "game/armory/TextFileRef.h"

namespace fh {

std::string TextFiles::read(std::string_view path, std::string& out) const {
    if (path.empty()) return "no file named";
    if (std::string err = TextFileRef::check_path(path); !err.empty()) return err;
    if (auto it = texts_.find(path); it != texts_.end()) {
        out = it->second;
        return "";
    }
    if (root_.empty()) return "no such text";
    std::filesystem::path full = root_ / std::filesystem::path(path);
    std::ifstream in(full, std::ios::binary);
    if (!in) return "cannot open " + full.string();
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return "cannot read " + full.string();
    out = ss.str();
    return "";
}

}  // namespace fh
