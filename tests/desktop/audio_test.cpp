// The window's sound as SDL's disk driver captures it: the device pulls the mixer, and
// the game plays on without a device.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WindowSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = fs::temp_directory_path() / ("fh_sound_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The game's own Menu scene, whose theme plays from the start.
    int run(const std::string& env, const std::string& args = "") {
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + env + " xvfb-run -a '" FERNHOLLOW_EXE "' window --scene Menu --prefs '" +
                                (dir_ / "prefs.db").string() + "' " + args + " > '" + (dir_ / "log.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream f(dir_ / "log.txt");
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    int sound_lines() const {
        std::ifstream f(dir_ / "log.txt");
        int n = 0;
        for (std::string line; std::getline(f, line);) n += line.rfind("sound: ", 0) == 0;
        return n;
    }
    std::string disk(const fs::path& file) const {
        return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + file.string() + "'";
    }
    fs::path dir_;
};

TEST_F(WindowSoundTest, TheDeviceOutputCapturedToAFileIsHeardAndWithinFullScale) {
    const fs::path raw = dir_ / "out.raw";
    ASSERT_EQ(run(disk(raw), "--frames 90"), 0) << log();
    std::ifstream f(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<float> pcm(bytes.size() / sizeof(float));
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * sizeof(float));
    ASSERT_GT(pcm.size(), 2u * 4800u) << "less than 0.1 s was written\n" << log();
    float peak = 0;
    for (float s : pcm) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f) << log();
    EXPECT_LE(peak, 1.0f);
}

TEST_F(WindowSoundTest, MutedOrWithoutADeviceTheGamePlaysOnWithOneLogLine) {
    const fs::path raw = dir_ / "muted.raw";
    EXPECT_EQ(run(disk(raw), "--frames 10 --mute"), 0) << log();
    EXPECT_FALSE(fs::exists(raw));
    EXPECT_EQ(sound_lines(), 1) << log();
    for (const char* driver : {"dummy", "nonesuch"}) {
        EXPECT_EQ(run(std::string("SDL_AUDIODRIVER=") + driver, "--frames 10"), 0) << log();
        EXPECT_EQ(sound_lines(), 1) << driver << "\n" << log();
    }
}

}  // namespace
