#pragma once
// Where the game's content folder is. In order: the folder given on the command line
// (--content), the FERNHOLLOW_CONTENT environment variable, ../share/fernhollow/content
// beside the executable (an installed game), and the source tree's content for an
// executable that sits in its build folder. A folder counts when it holds scenes/.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace fh {

struct ContentPlaces {
    std::string given;                  // --content; "" when not given
    std::string environment;            // FERNHOLLOW_CONTENT; "" when not set
    std::filesystem::path executable;   // the running program
    std::filesystem::path source_content;  // the source tree's content folder
    std::filesystem::path build_folder;    // the build folder the source tree's content is for
};

struct ContentLookup {
    std::filesystem::path folder;  // empty when none was found
    std::string error;             // why not, naming every place tried
};

ContentLookup find_content_folder(const ContentPlaces& places);

// The places of this run: the real environment and executable, the source tree and build
// folder this program was built from.
ContentPlaces content_places(const std::string& given);

// Thrown when a run finds no content folder; what() names the places tried.
class ContentFolderMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace fh
