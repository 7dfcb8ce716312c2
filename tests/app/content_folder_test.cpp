// Which content folder a run takes, from a tree of made-up installs and build folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ContentFolder.h"

namespace {

namespace fs = std::filesystem;
using fh::ContentPlaces;

// Each test gets its own temporary tree and asks find_content_folder about it through a
// ContentPlaces. The folders that count as content, given, env, the one under prefix/share and
// src/content, each hold a scenes folder. The folders empty and bare/bin hold none, which is what
// the failing lookups rely on.
class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fh-content-XXXXXX").string();
        // mkdtemp writes the final name over the XXXXXX in place, so it needs a writable buffer,
        // and root_ can be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* dir : {"given/scenes", "env/scenes", "prefix/bin", "prefix/share/fernhollow/content/scenes",
                                "bare/bin", "src/content/scenes", "src/build/app", "empty"})
            fs::create_directories(root_ / dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(root_, ec);
    }
    // An installed program unless placed elsewhere, with the source tree and build folder of src/.
    ContentPlaces places(const char* executable = "prefix/bin/fernhollow") const {
        ContentPlaces p;
        p.executable = root_ / executable;
        p.source_content = root_ / "src/content";
        p.build_folder = root_ / "src/build";
        return p;
    }
    std::string at(const char* rel) const { return (root_ / rel).string(); }

    fs::path root_;
};

// Both named folders are set at first and then cleared one by one, so each expected folder wins
// over the places that come after it.
TEST_F(ContentFolder, EachPlaceIsTakenInTurn) {
    ContentPlaces p = places();
    p.given = at("given");
    p.environment = at("env");
    EXPECT_EQ(fh::find_content_folder(p).folder, at("given"));
    p.given.clear();
    EXPECT_EQ(fh::find_content_folder(p).folder, at("env"));
    p.environment.clear();
    EXPECT_EQ(fh::find_content_folder(p).folder, at("prefix/share/fernhollow/content"));
    EXPECT_EQ(fh::find_content_folder(places("src/build/app/fernhollow")).folder, at("src/content"));
    // The bare install has no share folder and lies outside src/build, so no place fits and the
    // error has to name all four that could have served.
    const fh::ContentLookup none = fh::find_content_folder(places("bare/bin/fernhollow"));
    EXPECT_TRUE(none.folder.empty());
    for (const std::string& named :
         {std::string("--content"), std::string("FERNHOLLOW_CONTENT"), at("bare/share/fernhollow/content"), at("src/content")})
        EXPECT_NE(none.error.find(named), std::string::npos) << named << " in " << none.error;
}

// The program is placed in prefix/bin, whose installed content would do, yet a bad named folder
// must end the search and not fall through to it.
TEST_F(ContentFolder, AFolderNamedOnPurposeThatIsNoContentIsAnError) {
    ContentPlaces p = places();
    p.given = at("empty");
    fh::ContentLookup r = fh::find_content_folder(p);
    EXPECT_TRUE(r.folder.empty());
    EXPECT_NE(r.error.find(at("empty") + " (given by --content)"), std::string::npos) << r.error;
    p.given.clear();
    p.environment = at("missing");
    r = fh::find_content_folder(p);
    EXPECT_TRUE(r.folder.empty());
    EXPECT_NE(r.error.find(at("missing") + " (named by FERNHOLLOW_CONTENT)"), std::string::npos) << r.error;
}

TEST_F(ContentFolder, TheSourceTreeServesOnlyProgramsInItsBuildFolder) {
    // A build folder whose name starts like another's is not that one.
    fs::create_directories(root_ / "src/build-other/app");
    // As plain text src/build-other starts with src/build, so the check has to compare whole path
    // parts.
    EXPECT_TRUE(fh::find_content_folder(places("src/build-other/app/fernhollow")).folder.empty());
    // Only scenes is removed. src/content itself stays, which shows that the folder's mere
    // existence is not enough.
    fs::remove_all(root_ / "src/content/scenes");
    const fh::ContentLookup r = fh::find_content_folder(places("src/build/app/fernhollow"));
    EXPECT_TRUE(r.folder.empty());
    EXPECT_NE(r.error.find(at("src/content") + " (the source tree): no scenes folder"), std::string::npos) << r.error;
}

}  // namespace
