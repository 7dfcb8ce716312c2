// A window run recorded with play --record, played back headless: the replay prints the
// transcript the window run printed, byte for byte, though its hunt began by a touch.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "VirtualDisplay.h"
#include "tests/ShellCommand.h"

namespace {

namespace fs = std::filesystem;

using Result = fh::test::ShellOutput;

// Runs the game's executable as a child process in a temp folder made for each test and judges it
// by exit code, standard output and standard error. In the main test a command script drives a
// windowed run that writes a replay file, and a second process with no display plays that file
// back. The replay file is what links the two processes, so the windowed run must succeed before
// the replay means anything. The other test expects the program to refuse a recording combined
// with a time server.
class WindowReplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = fs::temp_directory_path() / ("fh_window_replay_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could carry the same name and
        // feed this test a stale replay.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // TearDown runs even when SetUp skips; dir_ is still empty then and there is nothing to
        // remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The display and sound libraries' own leaks at exit are not the game's.
    static std::string in_window() { return "ASAN_OPTIONS=detect_leaks=0 " + xvfb_run(); }
    // The prefix is glued straight onto the executable's path, so it must end with its own space.
    Result run(const std::string& prefix, const std::string& args) const {
        return fh::test::run_shell(prefix + std::string(FERNHOLLOW_EXE) + " " + args, dir_ / "stderr.txt");
    }
    static std::string read(const std::string& f) { return fh::test::read_whole_file(f); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(WindowReplay, AWindowRunDrivenByTouchesAndKeysReplaysToItsTranscript) {
    // To the first Mountain stage by presses, its objective's Start by a touch on the
    // button (at 1280x720 its middle), then a walk, a run, a turn, a shot and a swipe.
    std::ofstream(path("commands.txt")) << "step 2\n"
                                           "click /Canvas/Menupanel/Play\nstep 2\n"
                                           "click /Canvas/LevelSelectionPanel/Environments/MountainEnvernment\nstep 2\n"
                                           "click /Canvas/LevelSelectionPanel/Start\nstep 3\n"
                                           "touch 640 197 begin\nstep 0\ntouch 640 197 end\nstep 5\n"
                                           "key w down\nstep 20\n"
                                           "key left shift down\naxis Mouse X 3\nstep 10\n"
                                           "key w up\nkey left shift up\nfire\nstep 5\n"
                                           "touch 900 300 begin 1\ntouch 950 320 move 1\ntouch 950 320 end 1\nstep 10\n"
                                           "quit\n";
    const Result played = run(in_window(), "play --width 1280 --height 720 --mute --prefs " + path("prefs.sqlite3") +
                                              " --commands " + path("commands.txt") + " --record " + path("run.replay"));
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_NE(played.out.find("hunt 1: Mountain stage 1"), std::string::npos) << "the touch began the hunt\n" << played.out;
    // The script quits in the middle of the hunt, so a hunt that was announced still counts as
    // none played.
    EXPECT_NE(played.out.find("played 0 hunts"), std::string::npos) << played.out;
    const std::string file = read(path("run.replay"));
    EXPECT_NE(file.find("\nscreen 1280 720\n"), std::string::npos);
    EXPECT_EQ(file.find("click /Hunt/UI/ObjectivePanel/Start"), std::string::npos) << "the Start was a touch";
    // The line breaks around each text make it match a whole line, so "axis Vertical 1" can't be
    // found inside a longer one. The script has no pointer or Vertical axis line and gives its
    // first touch no finger number; the recording is expected to hold them.
    for (const char* line : {"\ntouch 640 197 begin 0\n", "\npointer 640 197 down\n", "\nkey w down\n",
                             "\naxis Vertical 1\n", "\nkey left shift down\n", "\naxis Mouse X 3\n", "\nfire\n",
                             "\ntouch 950 320 end 1\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;

    const Result replayed = run("env -u DISPLAY -u WAYLAND_DISPLAY ", "replay " + path("run.replay"));
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    // The whole output is compared, so anything the game prints that differs between two runs,
    // such as a time of day, would break this.
    EXPECT_EQ(replayed.out, played.out);
}

TEST_F(WindowReplay, ARecordedRunHasNoInternetTime) {
    // One frame keeps the run short should the refusal ever fail to come.
    const Result r = run(in_window(), "play --frames 1 --mute --time-server localhost:1 --record " + path("run.replay"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("a recorded run has no internet time"), std::string::npos) << r.err;
}

}  // namespace
