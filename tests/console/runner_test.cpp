// Runs the built executable on the demo scene with its commands.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "tests/ShellCommand.h"

namespace {

using Result = fh::test::ShellOutput;

// The arguments pass through a shell, so a test can add redirections such as "< file". Standard
// error is merged into the output, so errors and printed values are searched in one text.
Result run(const std::string& args) { return fh::test::run_shell(std::string(FERNHOLLOW_EXE) + " " + args + " 2>&1"); }

std::string bad_commands();

// The folder carries the process id, so two test processes running at once keep apart. Within one
// process the calls return the same path, and the tests share that prefs file.
std::string temp_prefs() {
    auto dir = std::filesystem::temp_directory_path() / ("fh-runner-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / "prefs.sqlite3").string();
}

std::string bad_commands() {
    // The first line names an object that does not exist, the second is an echo that shows whether
    // the run went on.
    auto path = std::filesystem::path(temp_prefs()).parent_path() / "bad.commands";
    FILE* f = fopen(path.c_str(), "w");
    fputs("get /Nowhere#SlowTimer.finished\necho goes on\n", f);
    fclose(f);
    return path.string();
}

// Writes the lines beside the prefs file and returns the path. A file of the same name is
// overwritten.
std::string commands_file(const char* name, const char* lines) {
    auto path = std::filesystem::path(temp_prefs()).parent_path() / name;
    FILE* f = fopen(path.c_str(), "w");
    fputs(lines, f);
    fclose(f);
    return path.string();
}

}  // namespace

TEST(Runner, AQuotedPathReadsTheMenuCameraWhoseNameHasASpace) {
    // The depth is read as 0, set to 3 and read again, with the field of view in between. The set
    // prints nothing, so the three readings follow each other directly. The fifth line is refused,
    // yet the exit code stays 0 because the run is not strict.
    Result r = run("run --headless --scene Menu --prefs " + temp_prefs() + " --commands " +
                   commands_file("camera.commands",
                                 "get \"/Main Camera#Camera.depth\"\n"
                                 "set \"/Main Camera#Camera.depth\" 3\n"
                                 "get \"/Main Camera#Camera.field_of_view\"\n"
                                 "get \"/Main Camera#Camera.depth\"\n"
                                 "get /Main Camera#Camera.depth\n"));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("/Main Camera#Camera.depth = 0\n/Main Camera#Camera.field_of_view = 60\n"
                         "/Main Camera#Camera.depth = 3\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("error (line 5): usage: get"), std::string::npos) << r.out;  // unquoted it is two words
}

TEST(Runner, HelpListsTheCommandsOfEveryArea) {
    Result r = run("run --headless --scene Demo --frames 0 --prefs " + temp_prefs() + " --commands " +
                   commands_file("help.commands", "help\n"));
    ASSERT_EQ(r.code, 0) << r.out;
    // The leading line break pins each usage to the start of a line, so a mention in the middle of
    // another line does not count.
    for (const char* usage : {"\nstep [N]\n", "\nclick PATH\n", "\ntouch X Y begin|move|end [ID]\n", "\nraycast ",
                              "\nlook YAW PITCH\n", "\nads state | ads close | ads fill true|false\n"})
        EXPECT_NE(r.out.find(usage), std::string::npos) << usage << " in\n" << r.out;
}

TEST(Runner, DemoSceneShowsHookOrderTimedWaitDelayedCallAndKeptObject) {
    Result r = run("run --headless --scene Demo --commands " FH_SOURCE_DIR "/content/demo/Demo.commands --prefs " +
                   temp_prefs());
    ASSERT_EQ(r.code, 0) << r.out;
    auto pos = [&](const char* s) { return r.out.find(s); };
    // Hooks: every create before any start, start before the first frame.
    ASSERT_NE(pos("first on_create"), std::string::npos) << r.out;
    EXPECT_LT(pos("second on_create"), pos("first on_start"));
    EXPECT_LT(pos("second on_start"), pos("first on_frame 1"));
    EXPECT_LT(pos("first on_frame 1"), pos("first on_after_frame 1"));
    // 0.5166667 s is 31 steps of 1/60 s. Such exact times can be expected because a headless run
    // advances by a fixed step and not by the real clock.
    EXPECT_NE(pos("hello from Demo at 0.5166667 s"), std::string::npos);
    // The timer's scaled second stretched over the half-speed and frozen frames.
    EXPECT_NE(pos("/Timer#SlowTimer.finished = true"), std::string::npos);
    // The unscaled 2.266667 s are 136 such steps. The scaled time lags behind because slowed
    // frames add less to it and frozen ones nothing.
    EXPECT_NE(pos("timer done at 1.0166668 s scaled, 2.266667 s unscaled"), std::string::npos);
    EXPECT_LT(pos("sleeper on_create"), pos("sleeper on_start"));
    EXPECT_NE(pos("keeper copy in Demo2 removed"), std::string::npos);
    EXPECT_NE(pos("/Keeper#SceneKeeper.scenes_seen = 2"), std::string::npos);
}

TEST(Runner, StrictRunStopsAtARefusedLineWithExitCode2) {
    std::string prefs = temp_prefs();
    // "--commands -" reads the commands from standard input, which the shell fills from the file.
    // Without --strict the refused line is reported and the exit code is still 0.
    Result lenient = run("run --headless --scene Demo --frames 0 --commands - --prefs " + prefs +
                         " < " + bad_commands());
    EXPECT_EQ(lenient.code, 0);
    EXPECT_NE(lenient.out.find("error (line 1): no object at /Nowhere"), std::string::npos) << lenient.out;
    EXPECT_NE(lenient.out.find("goes on"), std::string::npos);
    Result strict = run("run --headless --scene Demo --frames 0 --strict --commands - --prefs " + prefs +
                        " < " + bad_commands());
    // Code 2 stands for a refused command; a scene that cannot be found gives 1.
    EXPECT_EQ(strict.code, 2);
    EXPECT_EQ(strict.out.find("goes on"), std::string::npos);
}

TEST(Runner, UnknownSceneFailsWithAMessage) {
    Result r = run("run --headless --scene NoSuchScene --prefs " + temp_prefs());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("no scene named \"NoSuchScene\""), std::string::npos) << r.out;
}
