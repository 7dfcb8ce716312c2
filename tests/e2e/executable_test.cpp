// The built executable: the autoplay bot's road through the real scenes, its transcript,
// and the store that carries progress from one run to the next.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Session.h"
#include "tests/ShellCommand.h"

namespace {

// What one finished command leaves for a test to check.
struct Result {
    int code;
    std::string out;  // standard output (the transcript), and the log when asked for
};

// Runs the executable through the shell and waits for it to end. The log on standard error is
// dropped by default, so that transcripts can be compared exactly; with_log merges it into the
// output for tests that look for a message there.
Result run(const std::string& args, bool with_log = false) {
    // No display: "play" without --headless must refuse rather than open a window.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(FERNHOLLOW_EXE) +
                            " " + args + (with_log ? " 2>&1" : " 2>/dev/null");
    const fh::test::ShellOutput r = fh::test::run_shell(cmd);
    return {r.code, r.out};
}

// Gives each test a scratch directory of its own, holding its stores and any content it alters,
// and removes it when the test ends.
struct Executable : testing::Test {
    Executable() {
        // The process id and test name keep tests running in parallel processes out of each
        // other's stores.
        dir = std::filesystem::temp_directory_path() /
              ("fh-e2e-" + std::to_string(getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a directory with the same process id and name, and a
        // store found there would not be fresh.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~Executable() override { std::filesystem::remove_all(dir); }
    // Only builds a path and creates no file. Calls with the same name share one store, which is
    // how progress passes between runs within a test.
    std::string store(const std::string& name = "prefs.sqlite3") const { return (dir / name).string(); }
    std::filesystem::path dir;
};

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Both plays and the two reads between them use the same store, so the second hunt can start at
// stage 2 only if the first process saved its progress.
TEST_F(Executable, TheStoreCarriesProgressFromOneRunToTheNext) {
    const std::string prefs = "--prefs " + store();
    Result first = run("play --headless --autoplay --env Mountain --hunts 1 --seed 3 " + prefs);
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_NE(first.out.find("hunt 1: Mountain stage 1"), std::string::npos) << first.out;
    ASSERT_NE(first.out.find("result: won"), std::string::npos) << first.out;

    Result stage = run("prefs get MountainEnvLevel " + prefs);
    EXPECT_EQ(stage.out, "2\n") << "Next after the win raised the stage, and it was saved";
    Result cash = run("prefs get Cash " + prefs);
    // The command prints the value with a newline, which is cut off before the search: "350\n"
    // becomes "; cash 350".
    EXPECT_NE(first.out.find("; cash " + cash.out.substr(0, cash.out.size() - 1)), std::string::npos)
        << "the cash the transcript ends with is the stored cash: " << cash.out;

    Result second = run("play --headless --autoplay --env Mountain --hunts 1 --seed 3 " + prefs);
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_NE(second.out.find("hunt 1: Mountain stage 2"), std::string::npos) << second.out;
    // The same seed and environment are used again, so what differs in the second run comes from
    // the store. A gun already equipped leaves the bot nothing to announce.
    EXPECT_EQ(second.out.find("armory: equipped"), std::string::npos) << "the first run's gun is still equipped";
}

TEST_F(Executable, TwoAutoplayRunsWithOneSeedPrintTheSameTranscript) {
    const std::string args = "play --headless --autoplay --hunts 3 --seed 11 --prefs ";
    // Separate stores matter here: with a shared one, the second run would begin with the first
    // one's cash and stages and print a different transcript.
    Result a = run(args + store("a.sqlite3"));
    Result b = run(args + store("b.sqlite3"));
    ASSERT_EQ(a.code, 0) << a.out;
    // Checking one exit code is followed by comparing the whole text, so the checks below on the
    // first transcript hold for the second as well.
    EXPECT_EQ(a.out, b.out);
    // Each environment in turn, each hunt with its header, kills and result.
    EXPECT_NE(a.out.find("hunt 1: Mountain stage 1"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("hunt 2: Forest stage 1"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("hunt 3: Island stage 1"), std::string::npos) << a.out;
    // Exactly one of each line per hunt; a hunt that ended early or printed its result twice would
    // change the count.
    EXPECT_EQ(count(a.out, "  objective: "), 3u);
    EXPECT_EQ(count(a.out, "  gun: "), 3u);
    EXPECT_EQ(count(a.out, "  result: "), 3u);
    // A lower bound over the three hunts together, an average of three kills each, since the exact
    // number is left open.
    EXPECT_GE(count(a.out, "  kill: "), 9u);
    EXPECT_NE(a.out.find("played 3 hunts"), std::string::npos) << a.out;
}

TEST_F(Executable, TheBotPlaysTheAnimalFlowThroughEachAnimalHunt) {
    Result r = run("play --headless --autoplay --flow animals --hunts 8 --seed 5 --prefs " + store());
    ASSERT_EQ(r.code, 0) << r.out;
    // Each hunt comes from the animal picker, the gun shop and the stage grid, and ends.
    size_t from = 0;
    // Collects the scene each hunt header names, in playing order, to be compared in one go after
    // the loop.
    std::vector<std::string> scenes;
    for (int hunt = 1; hunt <= 8; ++hunt) {
        // The header ends with an opening quote, so the scene name runs from there to the next
        // quote: hunt 1: "Desert" gives Desert.
        const std::string head = "hunt " + std::to_string(hunt) + ": \"";
        const size_t at = r.out.find(head, from);
        ASSERT_NE(at, std::string::npos) << r.out;
        const size_t start = at + head.size();
        scenes.push_back(r.out.substr(start, r.out.find('"', start) - start));
        const size_t result = r.out.find("  result: ", at);
        ASSERT_NE(result, std::string::npos) << "hunt " << hunt << " reached no result:\n" << r.out;
        // Looks backwards from the header for the stage grid's line. If there is none, rfind
        // returns npos, the largest size_t, and the comparison fails too.
        EXPECT_LT(r.out.rfind("stages: ", at), at) << "the stage grid led to hunt " << hunt;
        // The next search starts at this hunt's result, so the headers must appear in order with a
        // result between them.
        from = result;
    }
    // Four scenes in a fixed order, gone through twice to make eight hunts.
    EXPECT_EQ(scenes, (std::vector<std::string>{"NewJungle", "0Jungle", "jungle", "Desert", "NewJungle", "0Jungle",
                                                "jungle", "Desert"}));
    EXPECT_NE(r.out.find("gun shop: upgraded gun 2 to level 1, bars 35"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("played 8 hunts"), std::string::npos);
    // An unknown flow name has to fail instead of falling back to a default flow.
    Result bad = run("play --headless --autoplay --flow beasts --prefs " + store());
    EXPECT_NE(bad.code, 0);
}

TEST_F(Executable, TheAnimalFlowChecksRunFromAFreshStore) {
    Result r = run("run --headless --scene Menu --strict --commands " + fh::default_content_dir() +
                   "/demo/AnimalFlow.commands --prefs " + store());
    EXPECT_EQ(r.code, 0) << r.out;
    // The values the checks print, in their order.
    size_t at = 0;
    // The repeated entries are deliberate: each stands for a separate check in the script that
    // prints the same value again.
    for (const char* line : {"pref UP2 = 55", "pref UP2 = 55", "pref UpgradeG2 = 4",
                             "/Canvas/GunShopPanel/Thumbnails/Snipe1#Image.sprite = \"thumb_pressed\"", "pref GUN = 6",
                             "pref GUN = 6", "AnimalSelection::LoadScene = \"Desert\"",
                             "/Canvas/StagePanel/Groups/BearLevels/Stage7#Button.interactable = true",
                             "/Canvas/StagePanel/Groups/BearLevels/Stage3#Button.interactable = false",
                             "AnimalSelection::LoadScene = \"Before\"", "/Canvas/Menupanel active = true",
                             "/Stages/Stage1/Bear1 active = true"}) {
        // Each search begins just past the start of the previous match, so the lines must come in
        // this order, and "pref UP2 = 55" listed twice needs two occurrences.
        const size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << r.out;
        at = found + 1;
    }
}

TEST_F(Executable, PlayWithoutADisplayOrAutoplayWithoutHeadlessIsRefused) {
    // The third case has no display problem: headless play is also refused when no bot is asked
    // for.
    for (const char* args : {"play", "play --autoplay", "play --headless"}) {
        Result r = run(std::string(args) + " --prefs " + store());
        // Tests the exact code 2, so a crash or another kind of failure does not pass for a
        // refusal.
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_EQ(r.out, "") << args << ": nothing is played";
    }
    Result bad = run("play --headless --autoplay --env Jungle --prefs " + store());
    EXPECT_NE(bad.code, 0) << "the Forest's hunt is named Jungle, but the environment is Forest";
}

// A modder's copy of the content with the Jungle's terrain moved 2^31 m out once
// smashed the stack in the navigation build; now the scene is refused at load.
TEST_F(Executable, ASceneFarOffTheWorldIsRefusedAndALongRayReturns) {
    namespace fs = std::filesystem;
    // The edit is made on a copy inside the scratch directory, which leaves the shipped content as
    // it was for the ray check below.
    const fs::path content = dir / "content";
    fs::copy(FH_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ifstream in(content / "scenes" / "Jungle.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t terrain = text.find("\"name\": \"Terrain\"");
    // Searching from the terrain's name skips an equal position on an earlier object. If the name
    // itself is missing, the search starts at npos and finds nothing, so the one assertion covers
    // both.
    const size_t at = text.find("\"position\": [-160, 0, -160]", terrain);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen("\"position\": [-160, 0, -160]"), "\"position\": [-160, 0, 2147483648]");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the executable reads it.
    std::ofstream(content / "scenes" / "Jungle.json") << text;

    const std::string prefs = " --prefs " + store();
    // The log is merged in because the reason for the refusal is looked for in the output.
    Result far = run("run --headless --content " + content.string() + " --scene Jungle --frames 5" + prefs, true);
    EXPECT_EQ(far.code, 1) << far.out;
    EXPECT_NE(far.out.find("/Terrain: position: 2147483648 lies beyond the world's extent"), std::string::npos) << far.out;

    // The shipped Jungle: a ray of 2^31 m ends where a short one does.
    std::ofstream(dir / "rays.txt") << "raycast 0 1 0 1 0 0 1000\nraycast 0 1 0 1 0 0 2147483647\n";
    // Both rays have the same origin and direction and differ only in length, 1000 against
    // 2147483647.
    Result rays = run("run --headless --scene Jungle --commands " + (dir / "rays.txt").string() + prefs);
    ASSERT_EQ(rays.code, 0) << rays.out;
    const size_t first = rays.out.find("raycast = /Terrain");
    ASSERT_NE(first, std::string::npos) << rays.out;
    // Takes the first ray's line with its newline, so that a longer line starting with the same
    // text is not counted as equal.
    const std::string line = rays.out.substr(first, rays.out.find('\n', first) - first + 1);
    // Two occurrences mean the long ray printed exactly what the short one did.
    EXPECT_EQ(count(rays.out, line), 2u) << rays.out;
}

}  // namespace
