// Runs `fernhollow window` under xvfb-run and reads back the screenshot it writes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "VirtualDisplay.h"
#include "Screenshot.h"

namespace {

namespace fs = std::filesystem;

// A red cube in front of the camera, on a small hilly ground.
const char* cube_scene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -5],
   "components": [{"type": "Camera", "field_of_view": 60, "near": 0.3, "far": 100}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "kind": "Directional"}]},
  {"name": "Settings", "components": [{"type": "AmbientLight", "colour": [0.3, 0.3, 0.3]}]},
  {"name": "Box", "position": [0, 1, 0], "rotation": [0, 30, 0], "scale": [2, 2, 2],
   "components": [{"type": "MeshRenderer", "mesh": "Cube", "colour": [0.9, 0.1, 0.1]}]},
  {"name": "Ground", "position": [-20, 0, -20],
   "components": [{"type": "TerrainCollider", "columns": 21, "rows": 21, "cell_size": 2, "hill_height": 0.5, "seed": 3}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Title", "components": [{"type": "Text", "text": "hello", "color": [1, 1, 1, 1]}]}]}
]})";

// Runs the window program on a one-cube scene under a virtual display and checks what it leaves
// behind: its exit code, its log and its screenshot. The fixture writes the scene into a temp
// content folder, run() builds the shell command around it, and log() reads back what the program
// printed. A run started through run() overwrites the same log file, so a test must read the log
// before starting the next. Picture adds pixel lookup to the decoded screenshot for the colour
// checks.
struct Picture : Screenshot {
    // Pixels lie row by row from the top, three bytes each. In a picture 320 wide, at(180, 120)
    // starts at byte (120 * 320 + 180) * 3 = 115740. The coordinates must lie inside the picture.
    std::tuple<int, int, int> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run, so dir_ stays empty
        // for TearDown to notice.
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = fs::temp_directory_path() / ("fh_window_" + std::to_string(::getpid()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // Creates dir_ itself on the way to the scenes folder.
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "scenes" / "Cube.json") << cube_scene;
        // The entry is the scene file's name without .json, the same name the tests pass to
        // --scene.
        std::ofstream(dir_ / "scenes" / "list.json") << R"(["Cube"])";
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The paths are our own temp folder, so plain quoting is enough. Under the sanitizers
    // the display server's client libraries (dbus, the GL driver) leak at exit; that is
    // not ours to report, so the window's run does not check for leaks.
    int run(const std::string& args) {
        // The redirect of standard error comes after that of standard output, so both end up in
        // log.txt; the other way round the errors would miss the file.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + xvfb_run() + "'" FERNHOLLOW_EXE "' window --content '" + dir_.string() + "' --prefs '" +
                                (dir_ / "prefs.db").string() + "' " + args + " > '" + (dir_ / "log.txt").string() +
                                "' 2>&1";
        const int status = std::system(cmd.c_str());
        // system() returns a wait status, not an exit code. A shell ended by a signal gives -1,
        // which can't be taken for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream f(dir_ / "log.txt");
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
};

TEST_F(WindowTest, ScreenshotShowsTheCubeInFrontOfTheCamera) {
    const fs::path shot = dir_ / "out.png";
    ASSERT_EQ(run("--scene Cube --frames 30 --width 320 --height 240 --screenshot '" + shot.string() + "'"), 0) << log();
    ASSERT_TRUE(fs::exists(shot)) << log();
    const Picture pic = read_png<Picture>(shot);
    ASSERT_EQ(pic.width, 320);
    ASSERT_EQ(pic.height, 240);
    std::set<std::tuple<int, int, int>> colours;
    // Every fourth pixel each way gives 80 * 60 = 4800 samples, plenty to tell a drawn scene from
    // a blank one.
    for (int y = 0; y < pic.height; y += 4)
        for (int x = 0; x < pic.width; x += 4) colours.insert(pic.at(x, y));
    EXPECT_GT(colours.size(), 3u);
    // The cube stands straight ahead, in the middle of the picture: red, lit or not.
    const auto [r, g, b] = pic.at(pic.width / 2 + 20, pic.height / 2);
    // The added 20 keeps black from passing: with g at 0, r must still be above 20. With g at 30,
    // r must be above 80.
    EXPECT_GT(r, 2 * g + 20);
    EXPECT_GT(r, 2 * b + 20);
    // The sky is above it: bluer than red. The overlay panel sits at the top left.
    const auto [sr, sg, sb] = pic.at(pic.width - 10, 10);
    // The sample is near the top right corner, clear of the overlay panel.
    EXPECT_GT(sb, sr);
}

TEST_F(WindowTest, UnknownSceneFailsWithoutAPicture) {
    const fs::path shot = dir_ / "none.png";
    EXPECT_NE(run("--scene Nowhere --frames 5 --screenshot '" + shot.string() + "'"), 0);
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(WindowTest, PpmScreenshotHasTheWindowSize) {
    const fs::path shot = dir_ / "out.ppm";
    ASSERT_EQ(run("--scene Cube --frames 3 --width 64 --height 48 --screenshot '" + shot.string() + "'"), 0) << log();
    std::ifstream f(shot, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    f >> magic >> w >> h >> max;
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(max, 255);
    // Reading max stops right before the single whitespace byte that ends the header. Left in the
    // stream, it would be counted as a pixel byte and give 9217 instead of 64 * 48 * 3 = 9216.
    f.get();
    // The stream buffer iterator keeps bytes that look like whitespace, which >> would drop. The
    // extra parentheses stop the line from being parsed as a function declaration.
    std::vector<char> pixels((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pixels.size(), 64u * 48u * 3u);
}

TEST_F(WindowTest, TheConsoleDrivesTheWindowAndTakesCompressedScreenshots) {
    const fs::path shot = dir_ / "console.png", commands = dir_ / "commands.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the run opens it.
    std::ofstream(commands) << "step 5\n"
                               "rect /Hud/Title\n"
                               "screenshot " << shot.string() << "\n"
                               "get /Hud/Title#Text.text\n"
                               "quit\n"
                               "echo not reached\n";
    ASSERT_EQ(run("--scene Cube --width 320 --height 240 --commands '" + commands.string() + "'"), 0) << log();
    const std::string out = log();
    // The title is given no rect of its own in the scene, and it is expected to fill the whole
    // window.
    EXPECT_NE(out.find("/Hud/Title rect = (0, 0, 320, 240)"), std::string::npos) << out;
    EXPECT_NE(out.find("screenshot " + shot.string() + " = 320x240"), std::string::npos) << out;
    EXPECT_NE(out.find("/Hud/Title#Text.text = \"hello\""), std::string::npos) << out;
    EXPECT_EQ(out.find("not reached"), std::string::npos) << out;
    const Picture pic = read_png<Picture>(shot);
    ASSERT_EQ(pic.width, 320);
    ASSERT_EQ(pic.height, 240);
    // Raw pixels would take 230400 bytes, so the file must stay below 115200.
    EXPECT_LT(fs::file_size(shot), 320u * 240u * 3u / 2) << "a PNG of sky and ground compresses";
    const auto [r, g, b] = pic.at(pic.width / 2 + 20, pic.height / 2);
    EXPECT_GT(r, 2 * g + 20);
}

TEST_F(WindowTest, APhoneWindowIsNineteenAndAHalfToNineAndItsCanvasFollows) {
    const fs::path commands = dir_ / "phone.txt";
    std::ofstream(commands) << "step 2\nrect /Hud\nquit\n";
    ASSERT_EQ(run("--scene Cube --phone --height 360 --commands '" + commands.string() + "'"), 0) << log();
    // 360 * 19.5 / 9 = 780, so the height alone fixes the width.
    EXPECT_NE(log().find("/Hud rect = (0, 0, 780, 360)"), std::string::npos) << log();
}

TEST_F(WindowTest, ConsoleLinesFromStandardInputAndStrictRefusals) {
    // The doubled backslashes leave \n for the shell's printf, which turns each into a line break.
    const std::string piped = "printf 'step 2\\necho from stdin\\nquit\\n' | ";
    // Built by hand because run() has no place for a pipe in front. The sanitizer setting stands
    // after the pipe so that it reaches the game and not printf.
    const std::string cmd = piped + "ASAN_OPTIONS=detect_leaks=0 " + xvfb_run() + "'" FERNHOLLOW_EXE "' window --content '" +
                            dir_.string() + "' --prefs '" + (dir_ / "prefs.db").string() +
                            "' --scene Cube --width 64 --height 48 --commands - > '" + (dir_ / "log.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // A pipeline's status is that of its last command, here the window run.
    EXPECT_EQ(WEXITSTATUS(status), 0) << log();
    EXPECT_NE(log().find("from stdin"), std::string::npos) << log();

    const fs::path commands = dir_ / "bad.txt";
    std::ofstream(commands) << "step 1\nclick /Nowhere\necho after\nquit\n";
    // With --strict the refused second line ends the run with code 2, so the echo on the third
    // line never prints.
    EXPECT_EQ(run("--scene Cube --width 64 --height 48 --strict --commands '" + commands.string() + "'"), 2) << log();
    EXPECT_NE(log().find("error (line 2): no object at /Nowhere"), std::string::npos) << log();
    EXPECT_EQ(log().find("after"), std::string::npos) << log();
    // A command file that can't be opened gives 1, which keeps it apart from the 2 of a refused
    // command.
    EXPECT_EQ(run("--scene Cube --width 64 --height 48 --commands '" + (dir_ / "missing.txt").string() + "'"), 1);
}

}  // namespace
