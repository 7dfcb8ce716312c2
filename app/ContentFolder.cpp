/*
 * Gathers the places where content may lie in content_places, then lets find_content_folder go
 * through them in order until one of them settles the search. The search takes its places from its
 * argument alone and otherwise asks only the file system. Its result holds either a folder or an
 * error text, and the text grows as places are passed over.
 */
#include "app/ContentFolder.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#ifndef FH_CONTENT_DIR
#define FH_CONTENT_DIR ""
#endif
#ifndef FH_BUILD_DIR
#define FH_BUILD_DIR ""
#endif

namespace fh {

namespace fs = std::filesystem;

namespace {

bool is_content_folder(const fs::path& p) {
    std::error_code ec;
    // The empty test comes first because "" / "scenes" is plain "scenes", which would be looked up
    // in the current directory. With ec, a folder that cannot be examined counts as no content
    // folder instead of throwing.
    return !p.empty() && fs::is_directory(p / "scenes", ec);
}

// Whether path lies in folder (both made absolute, links resolved where they exist).
bool lies_in(const fs::path& path, const fs::path& folder) {
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path parts, not characters: for the folder /a/build, /a/build/bin/game
    // matches every part, while /a/build2/game stops at "build" against "build2" and is outside.
    auto [fi, pi] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return fi == f.end() || (std::next(fi) == f.end() && fi->empty());  // "dir/" ends in an empty part
}

}  // namespace

ContentLookup find_content_folder(const ContentPlaces& places) {
    // A folder asked for by name is the one used: a wrong one is an error, not a reason to
    // play with other content.
    if (!places.given.empty()) {
        if (is_content_folder(places.given)) return {fs::path(places.given), ""};
        return {{}, "no content folder at " + places.given + " (given by --content): it has no scenes folder"};
    }
    if (!places.environment.empty()) {
        if (is_content_folder(places.environment)) return {fs::path(places.environment), ""};
        return {{}, "no content folder at " + places.environment + " (named by FERNHOLLOW_CONTENT): it has no scenes folder"};
    }
    std::string tried = "\n  --content: not given\n  FERNHOLLOW_CONTENT: not set";
    if (!places.executable.empty()) {
        // For /opt/x/bin/game this gives /opt/x/share/fernhollow/content; the ".." is folded away
        // in the text alone.
        const fs::path installed = (places.executable.parent_path() / ".." / "share" / "fernhollow" / "content").lexically_normal();
        if (is_content_folder(installed)) return {installed, ""};
        tried += "\n  " + installed.string() + " (beside the executable): no scenes folder there";
    }
    if (lies_in(places.executable, places.build_folder)) {
        if (is_content_folder(places.source_content)) return {places.source_content, ""};
        tried += "\n  " + places.source_content.string() + " (the source tree): no scenes folder there";
    } else if (!places.source_content.empty()) {
        tried += "\n  " + places.source_content.string() + " (the source tree): only for a program in its build folder " +
                 places.build_folder.string();
    }
    return {{}, "no content folder found; give one with --content DIR or FERNHOLLOW_CONTENT. Places tried:" + tried};
}

ContentPlaces content_places(const std::string& given) {
    ContentPlaces p;
    p.given = given;
    if (const char* env = std::getenv("FERNHOLLOW_CONTENT")) p.environment = env;
    std::error_code ec;
    // On failure the path stays empty, and find_content_folder then passes over both places that
    // depend on the executable.
    p.executable = fs::read_symlink("/proc/self/exe", ec);
    p.source_content = FH_CONTENT_DIR;
    p.build_folder = FH_BUILD_DIR;
    return p;
}

}  // namespace fh
