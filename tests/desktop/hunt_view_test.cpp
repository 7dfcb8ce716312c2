// The three hunts as a player sees them in the window, driven through its console under
// xvfb-run: the aimed raptor at the crosshair, sky above and ground below, each hunt its
// own ground colour, the infrared glow and the muzzle flash; at night stars over moonlit
// ground and the raptor still plain at the crosshair.
// One screenshot of each hunt stays in the build folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "Screenshot.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};
int gap(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct Picture : Screenshot {
    // y from the top, as the file stores it
    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    Rgb mean(int x0, int y0, int x1, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const Rgb c = at(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return n ? Rgb{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)} : Rgb{};
    }
    // Pixels within `radius` of the centre that pass the test.
    template <class F>
    int around_centre(int radius, F test) const {
        int n = 0;
        for (int y = height / 2 - radius; y <= height / 2 + radius; ++y)
            for (int x = width / 2 - radius; x <= width / 2 + radius; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

// The raptor's rust-brown skin, lit or in shade.
bool raptor_like(Rgb c) { return c.r > 60 && c.r * 10 > c.g * 14 && c.r > 2 * c.b + 10; }
// At night, in the moon's bluish light: still redder than it is green or blue.
bool raptor_by_moonlight(Rgb c) { return c.r > 35 && c.r > c.g + 12 && c.r > c.b + 12; }
// The heat look: orange, bright.
bool glowing(Rgb c) { return c.r > 200 && c.g > 90 && c.g < 200 && c.b < 90; }
// The flash's own colour, drawn unlit: (1, 0.85, 0.35).
bool flash_like(Rgb c) { return c.r > 240 && std::abs(c.g - 217) < 20 && std::abs(c.b - 89) < 30; }

class HuntView : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) return;
        fs::create_directories(FH_SHOT_DIR);
    }
    void SetUp() override {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        // The process id keeps runs of the suite from several worktrees apart.
        dir_ = fs::temp_directory_path() / ("fh_hunt_view_" + std::to_string(::getpid()) + "_" + GetParam());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }
    int run(const std::string& scene, const std::string& commands) {
        std::ofstream(dir_ / "commands.txt") << commands;
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + xvfb_run() + "-s '-screen 0 1280x720x24' '" FERNHOLLOW_EXE
                                "' window --scene " + scene + " --width 1280 --height 720 --prefs '" +
                                (dir_ / "prefs.db").string() + "' --commands '" + (dir_ / "commands.txt").string() +
                                "' > '" + (dir_ / "log.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream f(dir_ / "log.txt");
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    fs::path shot(const std::string& name) const { return dir_ / (name + ".png"); }
    fs::path dir_;
};

TEST_P(HuntView, TheAimedRaptorSitsAtTheCrosshairUnderTheSkyGlowsInInfraredAndAShotFlashes) {
    const std::string env = GetParam();
    // At the first stage (a scene loaded straight has no countdown of its own, so one is
    // set), the objective closed and the level fade gone; then aimed, in
    // infrared, and shot.
    const std::string commands = "pref set-int MountainEnvLevel 1\n"
                                 "pref set-int ForestEnvLevel 1\n"
                                 "pref set-int IslandEnvLevel 1\n"
                                 "load " + env + "\n"
                                 "step 3\n"
                                 "click /Hunt/UI/ObjectivePanel/Start\n"
                                 "set GameManager::Timer 600\n"
                                 "step 150\n"
                                 "aim /Stages/Stage1/Raptor1/Body\n"
                                 "step 2\n"
                                 "screenshot " + shot("aimed").string() + "\n"
                                 "click /Hunt/UI/Controls/Infrared\n"
                                 "step 3\n"
                                 "aim /Stages/Stage1/Raptor1/Body\n"
                                 "step 2\n"
                                 "screenshot " + shot("infrared").string() + "\n"
                                 "click /Hunt/UI/Controls/Infrared\n"
                                 "step 3\n"
                                 "fire\n"
                                 "screenshot " + shot("fired").string() + "\n"
                                 "quit\n";
    ASSERT_EQ(run(env, commands), 0) << log();
    const Picture aimed = read_png<Picture>(shot("aimed"));
    ASSERT_EQ(aimed.width, 1280) << log();
    ASSERT_EQ(aimed.height, 720);
    fs::copy_file(shot("aimed"), fs::path(FH_SHOT_DIR) / (env + ".png"), fs::copy_options::overwrite_existing);

    // At the crosshair: the raptor, not the ground round it.
    const Rgb ground = aimed.mean(400, 560, 700, 700);
    EXPECT_GE(aimed.around_centre(5, raptor_like), 10) << env;
    EXPECT_FALSE(raptor_like(ground)) << env;
    // Sky at the top (bluer than red, light), ground at the bottom.
    const Rgb sky = aimed.mean(900, 0, 1280, 60);
    EXPECT_GT(sky.b, sky.r + 20) << env;
    EXPECT_GT(gap(sky, ground), 80) << env;

    // The shot's flash is in the very next frame, and not before it.
    const Picture fired = read_png<Picture>(shot("fired"));
    auto flashes = [](const Picture& p) {
        int n = 0;
        for (int y = p.height / 2; y < p.height; y += 2)
            for (int x = p.width / 2; x < p.width; x += 2) n += flash_like(p.at(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(flashes(fired), 30) << env;
    EXPECT_LT(flashes(aimed), 5) << env;

    // Infrared: a dark world and the animal glowing at the crosshair.
    const Picture infrared = read_png<Picture>(shot("infrared"));
    EXPECT_GE(infrared.around_centre(5, glowing), 10) << env;
    const Rgb dark = infrared.mean(400, 560, 700, 700);
    EXPECT_LT(dark.r + dark.g + dark.b, ground.r + ground.g + ground.b) << env;

    static std::map<std::string, Rgb> grounds;
    grounds[env] = ground;
    for (const auto& [other, colour] : grounds) {
        if (other != env) {
            EXPECT_GT(gap(colour, ground), 60) << env << " and " << other << " look alike";
        }
    }
}

TEST_P(HuntView, ANightSkyHasStarsOverMoonlitGroundAndTheRaptorShows) {
    const std::string env = GetParam();
    const std::string key = env == "Mountain" ? "MountainEnvLevel" : env == "Jungle" ? "ForestEnvLevel" : "IslandEnvLevel";
    // Stage 5 is the night stage of every hunt.
    const std::string commands = "pref set-int " + key + " 5\n"
                                 "load " + env + "\n"
                                 "step 3\n"
                                 "click /Hunt/UI/ObjectivePanel/Start\n"
                                 "set GameManager::Timer 600\n"
                                 "step 150\n"
                                 "look 200 -25\n"
                                 "step 2\n"
                                 "screenshot " + shot("up").string() + "\n"
                                 "look 200 25\n"
                                 "step 2\n"
                                 "screenshot " + shot("down").string() + "\n"
                                 "aim /Stages/Stage5/Raptor1/Body\n"
                                 "step 2\n"
                                 "screenshot " + shot("aimed").string() + "\n"
                                 "quit\n";
    ASSERT_EQ(run(env, commands), 0) << log();
    // Points of light on the dark, between the top bar and the controls: a bright pixel
    // with dark all round it a few pixels off (the moon and the crosshair's ticks are wider).
    auto points = [](const Picture& p, int x0, int y0, int x1, int y1) {
        auto sum = [&](int x, int y) {
            const Rgb c = p.at(x, y);
            return c.r + c.g + c.b;
        };
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += sum(x, y) > 360 && sum(x - 4, y) < 200 && sum(x + 4, y) < 200 && sum(x, y - 4) < 200 &&
                             sum(x, y + 4) < 200
                         ? 1
                         : 0;
        return n;
    };
    const Picture up = read_png<Picture>(shot("up"));
    ASSERT_EQ(up.width, 1280) << log();
    const Rgb sky = up.mean(250, 130, 1050, 420);
    EXPECT_LT(sky.r + sky.g + sky.b, 150) << env << ": a night sky is dark";
    EXPECT_GE(points(up, 250, 130, 1050, 420) - points(up, 590, 310, 690, 410), 20) << env << ": the crosshair left out";
    const Picture down = read_png<Picture>(shot("down"));
    EXPECT_EQ(points(down, 250, 420, 700, 700), 0) << env << ": no stars on the ground";
    // The moon lights the ground enough to read it, brighter than the sky over it.
    const Rgb ground = down.mean(250, 420, 700, 700);
    EXPECT_GE(ground.r + ground.g + ground.b, 110) << env << ": moonlit ground " << ground.r << "," << ground.g << "," << ground.b;
    EXPECT_GT(ground.r + ground.g + ground.b, sky.r + sky.g + sky.b) << env;
    const Picture aimed = read_png<Picture>(shot("aimed"));
    EXPECT_GE(aimed.around_centre(5, raptor_by_moonlight), 10) << env << ": the raptor at the crosshair";
    EXPECT_FALSE(raptor_by_moonlight(ground)) << env;
}

INSTANTIATE_TEST_SUITE_P(Hunts, HuntView, ::testing::Values("Mountain", "Jungle", "Island"));

}  // namespace
