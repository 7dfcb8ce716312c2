#pragma once
// Reading a file of the content folder. Whatever names the file (a scene name, a
// template name, a path authored in a scene), it must land inside the folder: a link
// or ".." that leads out of it is refused, so a modded folder cannot read the player's
// other files.

#include <filesystem>
#include <string>

namespace fh {

// Reads root/relative whole into out. Returns "" when read, else what went wrong (out is
// then left alone).
std::string read_content_file(const std::filesystem::path& root, const std::filesystem::path& relative,
                              std::string& out);

}  // namespace fh
