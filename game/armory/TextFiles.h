#pragma once
// The content folder's text files for scripts that read authored text (the gun
// catalogue). Whoever sets up the world owns one and adds it (world.add_system);
// scripts reach it with world().find_system<TextFiles>().
//
// Texts added in memory (tests, tools) are found before the folder's files.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace fh {

class TextFiles : public System {
public:
    // An empty root: only the texts added in memory.
    explicit TextFiles(std::filesystem::path root = {}) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    void add_text(std::string path, std::string text) { texts_[std::move(path)] = std::move(text); }

    // The whole file, bytes as they are. Returns "" when read, else what went wrong
    // (the path is refused as TextFileRef refuses it; out is then left alone).
    std::string read(std::string_view path, std::string& out) const;

private:
    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace fh
