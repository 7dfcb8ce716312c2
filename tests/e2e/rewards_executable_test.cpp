// The settings and the calendar across runs of the built executable: what one run
// stores the next one shows, and the calendar goes by the time server, not the device
// clock (a run under faketime sees the device clock three days on).

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "services/SntpResponder.h"
#include "tests/ShellCommand.h"

namespace {

using fh::test::Answer;
using fh::test::Responder;

struct RewardsExecutable : testing::Test {
    RewardsExecutable() {
        dir = std::filesystem::temp_directory_path() /
              ("fh-rewards-" + std::to_string(getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~RewardsExecutable() override { std::filesystem::remove_all(dir); }

    // One headless run of the menu with these console lines; returns what it printed.
    std::string menu(const std::string& lines, const std::string& extra = "", const std::string& before = "") {
        const std::string commands = (dir / "commands.txt").string();
        std::ofstream(commands) << lines;
        const std::string cmd = before + std::string(FERNHOLLOW_EXE) + " run --headless --scene Menu --strict --prefs " +
                                (dir / "prefs.sqlite3").string() + " --commands " + commands + " " + extra + " 2>&1";
        const fh::test::ShellOutput r = fh::test::run_shell(cmd);
        EXPECT_EQ(r.code, 0) << r.out;
        return r.out;
    }
    // The store tool, on the same store.
    void prefs(const std::string& args) {
        const std::string cmd = std::string(FERNHOLLOW_EXE) + " prefs " + args + " --prefs " + (dir / "prefs.sqlite3").string();
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    static bool has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }
    std::filesystem::path dir;
};

TEST_F(RewardsExecutable, AStoredSensitivityOf3Point5OutlivesARestart) {
    prefs("set-float Sensitivity 3.5");
    const std::string check =
        "get /Canvas/Settingpanel/Sensitivity#Slider.value\n"
        "step 2\n"
        "get MouseLook::look_speed\n"
        "pref get Sensitivity\n";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::string out = menu(check);
        EXPECT_TRUE(has(out, "/Canvas/Settingpanel/Sensitivity#Slider.value = 3.5")) << out;
        EXPECT_TRUE(has(out, "MouseLook::look_speed = 3.5")) << out;
        EXPECT_TRUE(has(out, "pref Sensitivity = 3.5")) << out;
    }
    menu("set /Canvas/Settingpanel/Sensitivity#Slider.value 7.25\nstep 1\n");
    EXPECT_TRUE(has(menu("get /Canvas/Settingpanel/Sensitivity#Slider.value\n"),
                    "/Canvas/Settingpanel/Sensitivity#Slider.value = 7.25"));
}

TEST_F(RewardsExecutable, ADeviceClockSetForwardChangesNothingTheTimeServerSaysIt) {
    if (std::system("command -v faketime >/dev/null 2>&1") != 0) GTEST_SKIP() << "faketime is not installed (scripts/setup.sh)";
    // Two requests a run: the session's first fetch and the calendar's own.
    Responder server(std::vector<Answer>(6, Answer::right));
    const std::string time_server = "--time-server 127.0.0.1:" + std::to_string(server.port());
    const std::string look =
        "step 1\n"
        "time wait\n"
        "step 2\n"
        "active /Canvas/DailyRewardPanel\n"
        "pref get WeekDay\n"
        "pref get Time\n";

    std::string out = menu(look + "call #DailyReward ClaimRewardButtonFnc\nstep 2\n", time_server);
    ASSERT_TRUE(has(out, "/Canvas/DailyRewardPanel active = true")) << out;
    ASSERT_TRUE(has(out, "pref Time = \"2026-12-25T10:00:00Z\"")) << out;

    // Three days on by the device's clock, the same moment by the server's: no new day.
    // faketime preloads its library; the sanitizers must not insist on coming first.
    out = menu(look, time_server, "ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" faketime -f +3d ");
    EXPECT_TRUE(has(out, "/Canvas/DailyRewardPanel active = false")) << out;
    EXPECT_TRUE(has(out, "pref WeekDay = 2")) << out;
    EXPECT_TRUE(has(out, "pref Time = \"2026-12-25T10:00:00Z\"")) << out;

    // A day on by the server's clock: the next day is offered.
    server.set_seconds(fh::test::christmas_ntp + 25 * 3600);
    out = menu(look, time_server);
    EXPECT_TRUE(has(out, "/Canvas/DailyRewardPanel active = true")) << out;
    EXPECT_TRUE(has(out, "pref Time = \"2026-12-26T11:00:00Z\"")) << out;
}

}  // namespace
