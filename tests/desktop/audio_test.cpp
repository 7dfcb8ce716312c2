// The window's sound as SDL's disk driver captures it: the device pulls the mixer, and
// the game plays on without a device.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the game as a separate process on a virtual display and judges it from outside,
// by its exit code, its log and the raw samples that SDL's disk driver wrote. All of these files
// live in one temporary folder per test.
class WindowSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns before dir_ is set, which is why TearDown checks for an empty path.
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = fs::temp_directory_path() / ("fh_sound_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // A scene of the game's own content; the Menu's theme plays from the start.
    int run(const std::string& env, const std::string& args = "", const std::string& scene = "Menu") {
        // The variables stand before xvfb-run so that the game inherits them. Each run overwrites
        // log.txt, so log() and sound_lines() describe the latest run only, while prefs.db is
        // shared by the runs of one test.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + env + " " + xvfb_run() + "'" FERNHOLLOW_EXE "' window --scene " + scene + " --prefs '" +
                                (dir_ / "prefs.db").string() + "' " + args + " > '" + (dir_ / "log.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        // system() gives a wait status, not an exit code. A shell that did not exit normally
        // becomes -1, which no check for 0 accepts.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream f(dir_ / "log.txt");
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    int sound_lines() const {
        std::ifstream f(dir_ / "log.txt");
        int n = 0;
        // rfind with position 0 matches only at the start of the line, and the comparison adds 1
        // or 0.
        for (std::string line; std::getline(f, line);) n += line.rfind("sound: ", 0) == 0;
        return n;
    }
    std::string disk(const fs::path& file) const {
        return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + file.string() + "'";
    }
    static std::vector<float> read_pcm(const fs::path& raw) {
        std::ifstream f(raw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // The division drops an incomplete last sample: 10 bytes give 2 floats, and the copy takes
        // just 8 bytes.
        std::vector<float> pcm(bytes.size() / sizeof(float));
        std::memcpy(pcm.data(), bytes.data(), pcm.size() * sizeof(float));
        return pcm;
    }
    fs::path dir_;
};

TEST_F(WindowSoundTest, TheDeviceOutputCapturedToAFileIsHeardAndWithinFullScale) {
    const fs::path raw = dir_ / "out.raw";
    ASSERT_EQ(run(disk(raw), "--frames 90"), 0) << log();
    const std::vector<float> pcm = read_pcm(raw);
    // Samples are interleaved for two channels, so 0.1 s is 4800 frames or 9600 floats.
    ASSERT_GT(pcm.size(), 2u * 4800u) << "less than 0.1 s was written\n" << log();
    float peak = 0;
    for (float s : pcm) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f) << log();
    EXPECT_LE(peak, 1.0f);
}

TEST_F(WindowSoundTest, AShotInTheMountainsIsHeardWellAboveTheWind) {
    const fs::path commands = dir_ / "hunt.txt";
    // The temporary stream is closed at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(commands) << "step 20\nclick /Hunt/UI/ObjectivePanel/Start\nstep 60\nfire\nstep 60\nquit\n";
    const fs::path raw = dir_ / "hunt.raw";
    ASSERT_EQ(run(disk(raw), "--commands '" + commands.string() + "'", "Mountain"), 0) << log();
    // Makes sure the shot was really fired before its loudness is judged.
    ASSERT_NE(log().find("fire: "), std::string::npos) << log();
    // The loudest of each 0.1 s: the wind is the common level, the shot stands out.
    const std::vector<float> pcm = read_pcm(raw);
    std::vector<float> peaks;
    // Steps through whole windows of 9600 floats; a shorter rest at the end is left out.
    for (size_t at = 0; at + 9600 <= pcm.size(); at += 9600) {
        float p = 0;
        for (size_t i = at; i < at + 9600; ++i) p = std::max(p, std::fabs(pcm[i]));
        if (p > 0) peaks.push_back(p);  // the device starts before the first frame is drawn
    }
    ASSERT_GT(peaks.size(), 10u) << log();
    std::vector<float> sorted = peaks;
    std::sort(sorted.begin(), sorted.end());
    // The median, because a few loud windows barely move it: with 21 windows it is the eleventh
    // quietest, whatever the shot's peak is.
    const float wind = sorted[sorted.size() / 2];
    EXPECT_GT(wind, 0.02f);
    // With the wind at 0.1, for example, the loudest window must pass 0.3.
    EXPECT_GT(sorted.back(), 3 * wind);
    EXPECT_LE(sorted.back(), 1.0f);
}

TEST_F(WindowSoundTest, MutedOrWithoutADeviceTheGamePlaysOnWithOneLogLine) {
    const fs::path raw = dir_ / "muted.raw";
    EXPECT_EQ(run(disk(raw), "--frames 10 --mute"), 0) << log();
    // The disk driver creates its file when the device is opened, so no file means that muting
    // leaves the device closed.
    EXPECT_FALSE(fs::exists(raw));
    EXPECT_EQ(sound_lines(), 1) << log();
    // "dummy" is SDL's driver without output, and "nonesuch" names no driver at all, so opening
    // the sound fails there.
    for (const char* driver : {"dummy", "nonesuch"}) {
        EXPECT_EQ(run(std::string("SDL_AUDIODRIVER=") + driver, "--frames 10"), 0) << log();
        EXPECT_EQ(sound_lines(), 1) << driver << "\n" << log();
    }
}

}  // namespace
