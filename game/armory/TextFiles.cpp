/*
 * Looks a text up by its path, first among those added in memory and then in the content folder,
 * with one path check ahead of both.
 */
#include "game/armory/TextFiles.h"

#include "engine/content/ContentFile.h"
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
    return read_content_file(root_, std::filesystem::path(path), out);
}

}  // namespace fh
