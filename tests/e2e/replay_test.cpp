// Replays through the built executable: a recorded autoplay run played back prints the
// same transcript, and a file that does not fit the game is refused with its reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/ShellCommand.h"

namespace {

namespace fs = std::filesystem;

using Result = fh::test::ShellOutput;

// Each test runs the built executable through run(), recording an autoplay hunt to a file in a
// directory of its own, then replays that file and compares stdout, or edits the text first and
// checks how the replay answers. Exit code 0 stands for a replay that was played and 2 for a file
// that was refused, with the reason on stderr. The edits are made by byte offset or through
// press_by_touch(), so they rely on the layout of the recording: a header, frames that each carry
// a line count and a check, and an end line.
struct Replay : testing::Test {
    Replay() {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's files.
        dir = fs::temp_directory_path() /
              ("fh-replay-" + std::to_string(getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier run is emptied before this
        // test writes to it.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Replay() override { fs::remove_all(dir); }

    Result run(const std::string& args) const {
        // Both display variables are removed so that the run does not depend on the desktop it is
        // started from. Stderr goes to its own file, which keeps out limited to the transcript
        // that the tests compare.
        return fh::test::run_shell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(FERNHOLLOW_EXE) + " " + args,
                                   dir / "stderr.txt");
    }
    static std::string read(const fs::path& f) { return fh::test::read_whole_file(f); }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the next command reads it. Binary mode keeps the line ends as given.
    static void write(const fs::path& f, const std::string& text) { std::ofstream(f, std::ios::binary) << text; }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(Replay, ARecordedAutoplayRunPlaysBackToTheSameTranscript) {
    // A second run from the first one's store: the replay starts from a store with
    // progress, guns bought and the cash earned.
    const std::string prefs = " --prefs " + path("prefs.sqlite3");
    // This run only fills the store. It uses another seed and is not recorded.
    ASSERT_EQ(run("play --headless --autoplay --hunts 2 --seed 5" + prefs).code, 0);
    Result played = run("play --headless --autoplay --hunts 4 --seed 7 --record " + path("run.replay") + prefs);
    ASSERT_EQ(played.code, 0) << played.err;
    // These two checks keep the comparison below from passing on a transcript that is too short:
    // all four hunts were reached and at least one kill was printed.
    ASSERT_NE(played.out.find("hunt 4:"), std::string::npos) << played.out;
    ASSERT_NE(played.out.find("  kill: "), std::string::npos) << played.out;

    // The replay gets only the file. The store that the recorded run has changed since its start
    // is not named here.
    Result replayed = run("replay " + path("run.replay"));
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    // A person's aim: its turns are look axes, played back through the look itself.
    Result person = run("play --headless --autoplay --hunts 1 --skill average --seed 7 --record " + path("person.replay") +
                        " --prefs " + path("person.sqlite3"));
    ASSERT_EQ(person.code, 0) << person.err;
    ASSERT_NE(person.out.find("  kill: "), std::string::npos) << person.out;
    Result person_again = run("replay " + path("person.replay"));
    EXPECT_EQ(person_again.code, 0) << person_again.err;
    EXPECT_EQ(person_again.out, person.out);
}

TEST_F(Replay, AFileThatDoesNotFitIsRefusedWithWhereItStops) {
    ASSERT_EQ(run("play --headless --autoplay --hunts 1 --seed 3 --env Island --record " + path("run.replay") +
                  " --prefs " + path("prefs.sqlite3"))
                  .code,
              0);
    // Every damaged text below is a copy of this one with a single edit, so each refusal has one
    // cause.
    const std::string good = read(dir / "run.replay");
    // The frame that holds the first press, counted as the file counts them.
    const size_t press = good.find("\nclick ");
    ASSERT_NE(press, std::string::npos);
    size_t frame = 0;
    // Counts the frame headers in front of the press. With headers at 100, 140 and 200 and the
    // press at 170 the count is 2, so the press lies in frame 2, counting from 1.
    for (size_t at = good.find("\nf "); at < press; at = good.find("\nf ", at + 1)) ++frame;
    const size_t end = good.rfind("end ");
    ASSERT_NE(end, std::string::npos);
    size_t frames = 0;
    // Counts all frames. Without the end line a reader still expects something after the last one,
    // hence the reason names frames + 1.
    for (size_t at = good.find("\nf "); at != std::string::npos; at = good.find("\nf ", at + 1)) ++frames;

    std::string changed_press = good;
    // "\nclick " is seven characters, so this overwrites the first character of the path. The line
    // count stays right and only the check of the frame can notice.
    changed_press.replace(press + 7, 1, "X");
    std::string other_version = good;
    other_version.replace(0, good.find('\n'), "fernhollow-replay 9");
    std::string longer_step = good;
    // The step starts three characters after the newline of the first frame header. The check
    // covers the step too, but the reason expected below is the step itself.
    longer_step.replace(good.find("\nf ") + 3, 4, "0.50");
    std::string other_command = good;
    other_command.replace(press + 1, 5, "quit ");
    const struct {
        const char* name;
        std::string text;
        std::string why;
    } cases[] = {
        {"cut in the middle", good.substr(0, press + 3), "it stops at frame " + std::to_string(frame)},
        {"without its end line", good.substr(0, end), "it stops at frame " + std::to_string(frames + 1)},
        {"a press changed", changed_press, "frame " + std::to_string(frame) + " fails its check"},
        {"another format version", other_version, "format version 9; this game plays versions 1 to 2"},
        {"a time step out of range", longer_step, "frame 1 has the time step"},
        {"nothing but a header", "fernhollow-replay 1\n", "no \"seed\" line"},
        {"no replay at all", "hello\n", "not a replay file"},
    };
    // All cases reuse one file name, as each write replaces the text of the case before.
    for (const auto& c : cases) {
        write(dir / "bad.replay", c.text);
        Result r = run("replay " + path("bad.replay"));
        EXPECT_EQ(r.code, 2) << c.name;
        // An empty stdout shows that the file is refused as a whole, even where the damage sits
        // many frames in.
        EXPECT_EQ(r.out, "") << c.name << ": nothing is played";
        EXPECT_NE(r.err.find(c.why), std::string::npos) << c.name << ": " << r.err;
    }

    // Other content: one changed byte in a copy of the folder.
    fs::copy(FH_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    // Appending a newline changes no asset, yet it has to be enough to make the content count as
    // different.
    std::ofstream(dir / "content" / "README.md", std::ios::app) << "\n";
    Result other = run("replay " + path("run.replay") + " --content " + path("content"));
    EXPECT_EQ(other.code, 2);
    EXPECT_NE(other.err.find("recorded with other content"), std::string::npos) << other.err;
    // The same file still plays against the original content, so the refusal above came from the
    // changed folder alone.
    EXPECT_EQ(run("replay " + path("run.replay")).code, 0) << "the file itself is sound";
}

// The file's frames with one press given as a touch instead: a touch down where the
// button is drawn in the frame of the press, up in the next. Frame checks made anew.
std::string press_by_touch(const std::string& file, const std::string& press, const std::string& at) {
    std::istringstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    struct Frame {
        std::string dt;
        std::vector<std::string> lines;
    };
    std::vector<std::string> head, tail;
    std::vector<Frame> frames;
    // One index runs through all three parts in turn: the header up to the first frame, the
    // frames, then what is left as the tail.
    size_t i = 0;
    while (i < lines.size() && !lines[i].starts_with("f ")) head.push_back(lines[i++]);
    while (i < lines.size() && lines[i].starts_with("f ")) {
        std::istringstream w(lines[i]);
        std::string f, dt, check;
        size_t n = 0;
        w >> f >> dt >> n >> check;
        frames.push_back({dt, std::vector<std::string>(lines.begin() + i + 1, lines.begin() + i + 1 + n)});
        i += 1 + n;
    }
    tail.assign(lines.begin() + i, lines.end());
    // The last frame is not searched, because the release needs a frame after the press. Only the
    // first match is changed.
    for (size_t k = 0; k + 1 < frames.size(); ++k)
        if (auto p = std::find(frames[k].lines.begin(), frames[k].lines.end(), press); p != frames[k].lines.end()) {
            *p = "touch " + at + " begin 0";
            frames[k + 1].lines.push_back("touch " + at + " end 0");
            break;
        }
    // 32-bit FNV-1a over the bytes of a line and a closing newline. Unsigned arithmetic wraps as
    // the hash needs, and unsigned char keeps bytes above 127 from being sign-extended.
    auto fnv = [](std::uint32_t h, const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 16777619u;
        return (h ^ '\n') * 16777619u;
    };
    std::string out;
    for (const std::string& l : head) out += l + "\n";
    for (const Frame& f : frames) {
        // Each frame starts again from the offset basis and hashes the step as text, then its
        // lines. The step is therefore kept as the string that was read, since reformatting it
        // would change the check.
        std::uint32_t h = fnv(2166136261u, f.dt);
        for (const std::string& l : f.lines) h = fnv(h, l);
        char check[16];
        std::snprintf(check, sizeof check, "%08x", h);
        // The count is taken from the lines as they are now, so the frame that gained the touch
        // end gets a header that fits.
        out += "f " + f.dt + " " + std::to_string(f.lines.size()) + " " + check + "\n";
        for (const std::string& l : f.lines) out += l + "\n";
    }
    for (const std::string& l : tail) out += l + "\n";
    return out;
}

TEST_F(Replay, AHuntLeftByATouchOnItsResultStillPrintsIt) {
    // As a window's player leaves it: no click line, a touch on Next (its middle on the
    // headless screen), and the file ends before the next scene is up.
    Result played = run("play --headless --autoplay --hunts 1 --seed 3 --env Mountain --no-shop --record " +
                        path("run.replay") + " --prefs " + path("prefs.sqlite3"));
    ASSERT_EQ(played.code, 0) << played.err;
    const std::string next = "click /Hunt/UI/CompletePanel/Next";
    const std::string file = read(dir / "run.replay");
    // press_by_touch() compares whole lines and returns the frames unchanged when none matches, so
    // the press has to be there as a line of its own.
    ASSERT_NE(file.find("\n" + next + "\n"), std::string::npos);
    write(dir / "touch.replay", press_by_touch(file, next, "640 245"));
    Result replayed = run("replay " + path("touch.replay"));
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    // The same but for the time: the result is told when the hunt is left, a little later.
    const auto without_time = [](std::string t) {
        // The searched text is 20 characters long, so the erase begins at the number and stops
        // before " s;". "  result: won after 41.5 s;" becomes "  result: won after  s;".
        const size_t at = t.find("  result: won after ");
        if (at != std::string::npos) t.erase(at + 20, t.find(" s;", at) - at - 20);
        return t;
    };
    // Without this line in the transcript without_time() would change nothing and the comparison
    // would not cover the result.
    ASSERT_NE(played.out.find("  result: won after "), std::string::npos) << played.out;
    EXPECT_EQ(without_time(replayed.out), without_time(played.out));
}

TEST_F(Replay, AVersionOneFileWithoutItsScreenSizeStillPlays) {
    Result played = run("play --headless --autoplay --hunts 1 --seed 4 --env Island --record " + path("run.replay") +
                        " --prefs " + path("prefs.sqlite3"));
    ASSERT_EQ(played.code, 0) << played.err;
    std::string v1 = read(dir / "run.replay");
    ASSERT_EQ(v1.rfind("fernhollow-replay 2\n", 0), 0u);
    // Both version lines have 19 characters, so the newline stays. The frame checks cover only
    // steps and frame lines, so the header can be edited without making them anew.
    v1.replace(0, 19, "fernhollow-replay 1");
    const size_t screen = v1.find("\nscreen 0 0\n");
    ASSERT_NE(screen, std::string::npos);
    // The match is 12 characters with a newline at both ends. Erasing 11 leaves the last one,
    // which still parts the lines around it.
    v1.erase(screen, 11);
    write(dir / "v1.replay", v1);
    Result replayed = run("replay " + path("v1.replay"));
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
}

}  // namespace
