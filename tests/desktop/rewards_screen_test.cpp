// The daily reward calendar and the share control in a real window under a virtual
// display: what the player sees offered, a claim pressed where it is drawn, and the
// notice that the texts went to the system clipboard.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "Screenshot.h"

namespace {

namespace fs = std::filesystem;

// Fields stand in the order the console prints them, so rect_in can fill one straight from its
// four matches. The zero default doubles as its answer for a missing rect, which the width checks
// in the tests then catch.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, bottom-left origin
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Picture : Screenshot {
    // The mean colour of a screen rect (bottom-left origin), inset by a margin.
    Rgb mean(const Rect& r, int inset = 8) const {
        // Sums are kept per channel and divided at the end; n counts the pixels left inside the
        // margin.
        long sum[3] = {0, 0, 0}, n = 0;
        for (int y = static_cast<int>(r.y) + inset; y < static_cast<int>(r.y + r.h) - inset; ++y)
            for (int x = static_cast<int>(r.x) + inset; x < static_cast<int>(r.x + r.w) - inset; ++x) {
                // The picture's rows run from the top while y counts from the bottom, so y = 0 in
                // a picture 720 high is row 719. Three bytes make a pixel.
                const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
                for (int c = 0; c < 3; ++c) sum[c] += rgb[i + c];
                ++n;
            }
        // A rect no larger than twice the inset leaves no pixels. Black comes back instead of a
        // division by zero, and black is neither gold nor green.
        if (n == 0) return {};
        return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
    }
};

// Fixed levels: (250, 190, 60) passes, while white fails on its blue.
bool gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 110; }
// Relative to the other channels, so a dark green counts too: (60, 120, 60) passes with 120 > 100
// and 120 > 80.
bool green(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 20; }

class RewardsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns before dir_ is set, and TearDown still runs; its check for an empty path
        // leaves the disk alone then.
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = fs::temp_directory_path() / ("fh_rewards_screen_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // After a failure the commands, the output and the screenshots stay for a look.
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }
    // The menu in a window on a fresh store, the time service at Christmas morning (the
    // calendar is offered) or offline.
    std::string run(const std::string& lines, const std::string& time = "time at 2026-12-25T10:00:00Z") {
        // A test calls run twice, first to measure and then to press. Without the store of the
        // first call both start alike, so the measured rects hold in the second.
        fs::remove(dir_ / "prefs.db");
        const fs::path commands = dir_ / "commands.txt", out = dir_ / "out.txt";
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the game reads it. The lines passed in must end with a newline, or "quit" would
        // join the last one.
        std::ofstream(commands) << time << "\nload Menu\nstep 5\n" << lines << "quit\n";
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + xvfb_run() + "-s '-screen 0 1280x720x24' '" FERNHOLLOW_EXE
                                "' window --scene Menu --width 1280 --height 720 --prefs '" + (dir_ / "prefs.db").string() +
                                "' --commands '" + commands.string() + "' > '" + out.string() + "' 2>&1";
        // This is a wait status, not an exit code, hence WIFEXITED before WEXITSTATUS below.
        const int status = std::system(cmd.c_str());
        std::ifstream f(out);
        std::string printed{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
        return printed;
    }
    static Rect rect_in(const std::string& printed, const std::string& path) {
        // The text " rect = " must follow the path at once, so asking for Day1 does not pick up
        // the line of Day1/Claimed.
        const std::regex line(path + " rect = \\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\\)");
        std::smatch m;
        if (!std::regex_search(printed, m, line)) {
            // A function that returns a value cannot use ASSERT, so the failure is recorded and
            // the caller goes on with a zero rect.
            ADD_FAILURE() << "no rect of " << path << " in:\n" << printed;
            return {};
        }
        return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
    }
    static std::string touch_at(const Rect& r) {
        // The middle is cut to whole pixels: a rect at (100, 50) of 61 by 20 gives "130 60". The
        // steps between begin and end keep press and release in separate frames.
        const std::string at = std::to_string(static_cast<int>(r.cx())) + " " + std::to_string(static_cast<int>(r.cy()));
        return "touch " + at + " begin\nstep 2\ntouch " + at + " end\nstep 2\n";
    }
    static bool has(const std::string& printed, const std::string& line) {
        // The newline closes the match, so "pref Cash = 600" is not found in "pref Cash = 6000".
        return printed.find(line + "\n") != std::string::npos;
    }
    fs::path shot(const std::string& name) const { return dir_ / (name + ".png"); }
    fs::path dir_;
};

}  // namespace

TEST_F(RewardsScreen, TheOfferedDayGlowsAndAClaimPressedWhereItIsDrawnMarksItClaimed) {
    const std::string where = run(
        "rect /Canvas/DailyRewardPanel/Days/Day1\nrect /Canvas/DailyRewardPanel/Days/Day2\n"
        "rect /Canvas/DailyRewardPanel/Days/Day1/Claimed\nrect /Canvas/DailyRewardPanel/Claim\n"
        "screenshot " + shot("offered").string() + "\n");
    const Rect day1 = rect_in(where, "/Canvas/DailyRewardPanel/Days/Day1");
    const Rect day2 = rect_in(where, "/Canvas/DailyRewardPanel/Days/Day2");
    const Rect claimed = rect_in(where, "/Canvas/DailyRewardPanel/Days/Day1/Claimed");
    const Rect claim = rect_in(where, "/Canvas/DailyRewardPanel/Claim");
    // Stops on a zero rect before its pixels are averaged.
    ASSERT_GT(day1.w, 60);
    const Picture offered = read_png<Picture>(shot("offered"));
    ASSERT_EQ(offered.width, 1280);
    const Rgb today = offered.mean(day1), next = offered.mean(day2);
    EXPECT_TRUE(gold(today)) << today.r << " " << today.g << " " << today.b;
    EXPECT_FALSE(gold(next)) << "day 2 is not offered yet";

    // The screenshot comes soon after the touch because the panel hides later; the 70 further
    // steps then give it time to go.
    const std::string after = run(touch_at(claim) + "step 5\nscreenshot " + shot("claimed").string() +
                                  "\npref get WeekDay\npref get Cash\nstep 70\nactive /Canvas/DailyRewardPanel\n");
    EXPECT_TRUE(has(after, "pref WeekDay = 2")) << after;
    EXPECT_TRUE(has(after, "pref Cash = 600")) << after;
    EXPECT_TRUE(has(after, "/Canvas/DailyRewardPanel active = false")) << "the panel hides a second after the claim";
    const Picture done = read_png<Picture>(shot("claimed"));
    ASSERT_EQ(done.width, 1280);
    // The strip's rect was measured in the first run, before the claim. Its margin of 4 takes 8
    // pixels off the height where the default would take 16.
    const Rgb strip = done.mean(claimed, 4), day = done.mean(day1);
    EXPECT_TRUE(green(strip)) << strip.r << " " << strip.g << " " << strip.b;
    EXPECT_FALSE(gold(day)) << "the claimed day glows no more";
}

TEST_F(RewardsScreen, TheShareControlPutsTheTextsOnTheClipboardAndSaysCopied) {
    const std::string where = run("rect /Canvas/Menupanel/Share\n", "time offline");
    const Rect share = rect_in(where, "/Canvas/Menupanel/Share");
    ASSERT_GT(share.w, 40);
    // The notice is measured and pictured in the same run, with no step between, so its rect fits
    // the screenshot.
    const std::string after = run(touch_at(share) + "rect /Canvas/CopiedNotice\nscreenshot " +
                                  shot("copied").string() + "\nclipboard\n", "time offline");
    // The console prints the line break as a backslash and an n, which keeps the clipboard on one
    // line for has().
    EXPECT_TRUE(has(after, "clipboard = \"FERNHOLLOW\\nGAME LINK HERE + DESCRIPTION\"")) << after;
    EXPECT_TRUE(has(after, "share: subject \"FERNHOLLOW\", text \"GAME LINK HERE + DESCRIPTION\"")) << after;
    const Rect notice = rect_in(after, "/Canvas/CopiedNotice");
    ASSERT_GT(notice.w, 40);
    const Picture pic = read_png<Picture>(shot("copied"));
    ASSERT_EQ(pic.width, 1280);
    // A dark box with light letters where the notice lies.
    int light = 0;
    for (int y = static_cast<int>(notice.y) + 4; y < static_cast<int>(notice.y + notice.h) - 4; ++y)
        for (int x = static_cast<int>(notice.x) + 4; x < static_cast<int>(notice.x + notice.w) - 4; ++x) {
            const std::size_t i = (static_cast<std::size_t>(pic.height - 1 - y) * pic.width + x) * 3;
            if (pic.rgb[i] > 200 && pic.rgb[i + 1] > 200 && pic.rgb[i + 2] > 200) ++light;
        }
    // The mean includes the letters, so the limit leaves room for them: a box at level 20 with a
    // tenth of it white averages about 43 per channel, a sum near 130.
    const Rgb box = pic.mean(notice, 2);
    EXPECT_LT(box.r + box.g + box.b, 200) << "the notice's dark box";
    EXPECT_GT(light, 40) << "the letters of \"Copied\"";
}
