// The game's screens in a real window under a virtual display, driven by the window's
// console: where things are (rect), what is drawn there (screenshot), and touches by
// position reaching what the player sees.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "Screenshot.h"

namespace {

namespace fs = std::filesystem;

// Filled by rect_in from the console's four numbers, and left at zero when the line is missing,
// which the size checks of the tests turn into a stop.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, bottom-left origin
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
    // Strict comparisons, so rects that share just an edge do not overlap: x from 0 to 10 beside x
    // from 10 to 20 fails at 10 < 10. One rect inside another does count.
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

struct Picture : Screenshot {
    // At screen coordinates (bottom-left origin), as the console reports them.
    void at(int x, int y, int& r, int& g, int& b) const {
        // Rows are stored from the top, hence the flip: y = 0 is row height - 1. The caller keeps
        // x within 0 to width - 1 and y within 0 to height - 1, as the index is not checked.
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        r = rgb[i];
        g = rgb[i + 1];
        b = rgb[i + 2];
    }
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns before dir_ is set, which is why TearDown asks whether it is empty.
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        // The process id keeps runs of the suite from several worktrees apart.
        dir_ = fs::temp_directory_path() / ("fh_screen_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);  // a failure keeps its files to look at
    }
    // Runs the game (play, or window with its arguments) with console lines; returns what it printed.
    std::string run(const std::string& how, const std::string& lines) {
        // The commands and the output are overwritten by the next call, but prefs.db stays, so a
        // second run in the same test starts from the store the first one left.
        const fs::path commands = dir_ / "commands.txt", out = dir_ / "out.txt";
        // The stream closes with the statement, before the game starts. "quit" is appended
        // directly, so the lines must end with a newline.
        std::ofstream(commands) << lines << "quit\n";
        // The virtual screen is larger than the largest window asked for here, 2340 by 1080. The
        // text of how goes to the shell unquoted so that it can carry several arguments; a path
        // inside it needs its own quotes.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + xvfb_run() + "-s '-screen 0 2400x1200x24' '" FERNHOLLOW_EXE "' " + how +
                                " --prefs '" + (dir_ / "prefs.db").string() + "' --commands '" + commands.string() + "' > '" +
                                out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream f(out);
        std::string printed{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        // The status packs exit code and signal together, so a crash fails at WIFEXITED. EXPECT
        // lets the function still return the text.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
        return printed;
    }
    static Rect rect_in(const std::string& printed, const std::string& path) {
        // Slashes are escaped for the pattern: /Hunt/UI becomes \/Hunt\/UI, which matches the
        // plain path.
        const std::regex line(std::regex_replace(path, std::regex("/"), "\\/") +
                              " rect = \\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\\)");
        std::smatch m;
        if (!std::regex_search(printed, m, line)) {
            // Recorded as a failure, then the test goes on with a zero rect.
            ADD_FAILURE() << "no rect of " << path << " in:\n" << printed;
            return {};
        }
        return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
    }
    static std::string touch_at(float x, float y) {
        // Coordinates are cut to whole pixels. The press is held for two steps before the release,
        // so the game sees them in different frames.
        const std::string at = std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
        return "touch " + at + " begin\nstep 2\ntouch " + at + " end\nstep 2\n";
    }
    fs::path dir_;
};

// From the menu, through the stage selection, into the first hunt with its objective open.
const char* into_the_hunt =
    "step 5\n"
    "click /Canvas/Menupanel/Play\n"
    "step 5\n"
    "click /Canvas/LevelSelectionPanel/Start\n"
    "step 240\n";

}  // namespace

TEST_F(ScreenTest, ThePlayButtonShowsWhereItsRectIsAndATouchThereOpensTheStageSelection) {
    const fs::path shot = dir_ / "menu.png";
    // This run finds the button and pictures it; the second repeats the same ten steps and touches
    // the measured spot, so the layout is the same in both.
    const std::string first = run("play", "step 10\nrect /Canvas/Menupanel/Play\nscreenshot " + shot.string() + "\n");
    const Rect play = rect_in(first, "/Canvas/Menupanel/Play");
    ASSERT_GT(play.w, 100);
    const Picture pic = read_png<Picture>(shot);
    ASSERT_EQ(pic.width, 1280);
    // The button's green fills its rect; its label's letters are light on it.
    int green = 0, light = 0, total = 0;
    // Every second pixel both ways, 6 in from the edge. A button of 200 by 60 gives 94 by 24, or
    // 2256 samples, of which more than 1353 must be green.
    for (int y = static_cast<int>(play.y) + 6; y < static_cast<int>(play.y + play.h) - 6; y += 2)
        for (int x = static_cast<int>(play.x) + 6; x < static_cast<int>(play.x + play.w) - 6; x += 2) {
            int r, g, b;
            pic.at(x, y, r, g, b);
            ++total;
            if (g > r + 60 && g > b + 60) ++green;
            if (r > 215 && g > 215 && b > 215) ++light;
        }
    EXPECT_GT(green, total * 6 / 10) << green << " of " << total;
    EXPECT_GT(light, 60) << "the label's letters";
    // Outside the button, left of the column, there is no green of it.
    int r, g, b;
    // The same test for green as in the loop must fail 40 pixels to the left, so a green
    // background cannot pass for the button.
    pic.at(static_cast<int>(play.x) - 40, static_cast<int>(play.cy()), r, g, b);
    EXPECT_FALSE(g > r + 60 && g > b + 60);

    // Opening the selection must also hide the menu, so both panels are asked for.
    const std::string second = run("play", "step 10\n" + touch_at(play.cx(), play.cy()) +
                                               "active /Canvas/LevelSelectionPanel\nactive /Canvas/Menupanel\n");
    EXPECT_NE(second.find("/Canvas/LevelSelectionPanel active = true"), std::string::npos) << second;
    EXPECT_NE(second.find("/Canvas/Menupanel active = false"), std::string::npos) << second;
}

TEST_F(ScreenTest, TheHuntsThumbControlsSitAtTheEdgesWithoutOverlapOnALaptopAndAPhone) {
    const char* controls[] = {"Fire", "Zoom", "Reload", "Run", "Pause", "Infrared"};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const fs::path shot = dir_ / ("hud_" + std::to_string(w) + ".png");
        // The way into the hunt comes first, then the objective is closed so that the controls are
        // measured in play.
        std::string lines = into_the_hunt;
        lines += "click /Hunt/UI/ObjectivePanel/Start\nstep 30\n";
        for (const char* c : controls) lines += std::string("rect /Hunt/UI/Controls/") + c + "\n";
        lines += "screenshot " + shot.string() + "\n";
        const std::string printed =
            run("play --width " + std::to_string(w) + " --height " + std::to_string(h), lines);
        std::map<std::string, Rect> at;
        for (const char* c : controls) at[c] = rect_in(printed, std::string("/Hunt/UI/Controls/") + c);
        const Rect fire = at["Fire"];
        // Fire under the right thumb: the lower right corner, and big enough for it.
        EXPECT_GT(fire.x + fire.w, w * 0.9f);
        // At 1280 by 720 the right edge must pass 1152, the bottom must lie below 72 and the
        // height must exceed 144.
        EXPECT_LT(fire.y, h * 0.1f);
        EXPECT_GT(fire.h, h * 0.2f);
        for (auto& [name, r] : at) {
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.w, static_cast<float>(w)) << name;
            EXPECT_LE(r.y + r.h, static_cast<float>(h)) << name;
            for (auto& [other, o] : at) {
                // Comparing names takes a pair once and skips a control against itself: six
                // controls give 15 pairs.
                if (name < other) {
                    EXPECT_FALSE(r.overlaps(o)) << name << " overlaps " << other;
                }
            }
        }
        // What the player sees there: Fire's red disc (below its label).
        const Picture pic = read_png<Picture>(shot);
        ASSERT_EQ(pic.width, w);
        int r, g, b;
        // A fifth of the height up from the bottom, on the middle line, keeps clear of the label.
        pic.at(static_cast<int>(fire.cx()), static_cast<int>(fire.y + fire.h * 0.2f), r, g, b);
        EXPECT_GT(r, g + 80) << r << "," << g << "," << b;
        EXPECT_GT(r, b + 80);
    }
}

TEST_F(ScreenTest, AThumbControlShowsItsColourADarkRimWithALightLineAHighlightAboveAndItsPressedLook) {
    struct Control {
        const char* name;
        int r, g, b;  // the authored colour, in levels
    };
    const Control controls[] = {{"Fire", 217, 51, 38}, {"Reload", 51, 115, 191}};
    const fs::path plain_shot = dir_ / "plain.png", pressed_shot = dir_ / "pressed.png";
    // Both runs use these lines, so the two pictures differ by the held touches and the few steps
    // after them.
    std::string lines = std::string(into_the_hunt) + "click /Hunt/UI/ObjectivePanel/Start\nstep 30\n";
    for (const Control& c : controls) lines += std::string("rect /Hunt/UI/Controls/") + c.name + "\n";
    lines += "screenshot " + plain_shot.string() + "\n";
    const std::string first = run("play", lines);
    std::map<std::string, Rect> at;
    // Different ids make the touches separate fingers, so both controls can be down in one
    // picture.
    int id = 1;
    std::string holds;
    for (const Control& c : controls) {
        const Rect r = rect_in(first, std::string("/Hunt/UI/Controls/") + c.name);
        at[c.name] = r;
        // There is no matching end, so the controls are still held when the screenshot is taken.
        holds += "touch " + std::to_string(static_cast<int>(r.cx())) + " " + std::to_string(static_cast<int>(r.cy())) +
                 " begin " + std::to_string(id++) + "\n";
    }
    // The printed text is not needed, but run still checks the exit code.
    run("play", lines + holds + "step 2\nscreenshot " + pressed_shot.string() + "\n");
    const Picture plain = read_png<Picture>(plain_shot), pressed = read_png<Picture>(pressed_shot);
    ASSERT_EQ(plain.width, 1280);
    ASSERT_EQ(pressed.width, 1280);

    struct Rgb {
        int r = 0, g = 0, b = 0;
        int sum() const { return r + g + b; }
        // For a face of (217, 51, 38) it is 38; a fifth of white laid over lifts that to about 81,
        // while the red barely moves.
        int least() const { return std::min({r, g, b}); }  // rises as white is laid over
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        const Rect box = at[c.name];
        // The control is round and fills its box, so half the width is the distance from the
        // middle to the edge.
        const float radius = box.w / 2;
        // At a fraction of the radius from the middle, up (+) or down (-); the label is in the middle.
        auto read = [&](const Picture& p, float up) {
            Rgb v;
            // Screen y grows upwards, so a positive fraction goes up: with the middle at 600 and a
            // radius of 80, -0.6 reads at 552.
            p.at(static_cast<int>(box.cx()), static_cast<int>(box.cy() + up * radius), v.r, v.g, v.b);
            return v;
        };
        // The two points mirror each other about the middle, so a difference between them comes
        // from the shading.
        const Rgb face = read(plain, -0.6f), lit = read(plain, 0.6f);
        EXPECT_NEAR(face.r, c.r, 10);
        EXPECT_NEAR(face.g, c.g, 10);
        EXPECT_NEAR(face.b, c.b, 10);
        EXPECT_GT(lit.sum(), face.sum() + 25) << "the highlight above the middle";
        // Out along the radius below: a darker band, then the light rim line inside the edge.
        int darkest = 1000, whitest = 0;
        // The step is half a pixel, so no row is passed over: with a radius of 80 the scan goes
        // from 64 to about 76 pixels below the middle. The start value of 1000 is above the
        // highest sum, 765.
        for (float f = 0.8f; f <= 0.96f; f += 0.5f / radius) darkest = std::min(darkest, read(plain, -f).sum());
        // The least channel is used because a light line lifts it clearly even on a strong colour.
        // This band overlaps the one before, so the exact place of the line may vary.
        for (float f = 0.9f; f <= 0.99f; f += 0.5f / radius) whitest = std::max(whitest, read(plain, -f).least());
        // Fire's authored sum is 306, so its rim must fall below about 214.
        EXPECT_LT(darkest, face.sum() * 7 / 10) << "the rim";
        EXPECT_GT(whitest, face.least() + 25) << "the rim line";

        // Pressed: darker all over, no highlight.
        const Rgb down = read(pressed, -0.6f), down_lit = read(pressed, 0.6f);
        // For Fire this asks for a sum between about 183 and 244: clearly darker, but not black.
        EXPECT_LT(down.sum(), face.sum() * 8 / 10);
        EXPECT_GT(down.sum(), face.sum() * 6 / 10);
        // Without the highlight the two mirrored points are nearly equal; unpressed they differ by
        // more than 25.
        EXPECT_LT(std::abs(down_lit.sum() - down.sum()), 10);
    }
}

TEST_F(ScreenTest, TheObjectivesStartPressedByPositionStartsTheCountdown) {
    const std::string first = run("play", std::string(into_the_hunt) + "rect /Hunt/UI/ObjectivePanel/Start\n");
    const Rect start = rect_in(first, "/Hunt/UI/ObjectivePanel/Start");
    ASSERT_GT(start.w, 100);
    // The timer is read just before the touch and again 120 steps after it. The lines up to the
    // panel are those of the first run, so the measured position still holds.
    const std::string second =
        run("play", std::string(into_the_hunt) + "step 60\nget GameManager::Timer\n" + touch_at(start.cx(), start.cy()) +
                        "active /Hunt/UI/ObjectivePanel\nstep 120\nget GameManager::Timer\n");
    const std::regex timer("GameManager::Timer = ([-0-9.e]+)");
    std::vector<float> readings;
    // Collects the readings in the order they were printed; the count is checked before either is
    // used.
    for (auto it = std::sregex_iterator(second.begin(), second.end(), timer); it != std::sregex_iterator(); ++it)
        readings.push_back(std::stof((*it)[1]));
    ASSERT_EQ(readings.size(), 2u) << second;
    EXPECT_NE(second.find("/Hunt/UI/ObjectivePanel active = false"), std::string::npos) << second;
    // The margin of half a second leaves room for steps that do not count: a fall from 60 to 58
    // passes, one to 59 does not.
    EXPECT_GT(readings[0], readings[1] + 1.5f) << "two seconds of countdown after the press";
}

TEST_F(ScreenTest, ASliderDraggedByTouchTakesTheValueUnderTheFinger) {
    // A small content folder of its own, so the slider's size, range and starting value are known
    // here and do not depend on the game's scenes.
    fs::create_directories(dir_ / "content" / "scenes");
    std::ofstream(dir_ / "content" / "scenes" / "list.json") << R"(["Sliders"])";
    std::ofstream(dir_ / "content" / "scenes" / "Sliders.json") << R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Volume", "components": [
          {"type": "ScreenRect", "size": [600, 40]},
          {"type": "Slider", "min": 0, "max": 1, "value": 0.2}]}]}]})";
    const std::string first = run("window --scene Sliders --content '" + (dir_ / "content").string() + "'",
                                  "step 2\nrect /Canvas/Volume\n");
    const Rect bar = rect_in(first, "/Canvas/Volume");
    // The scene asks for 600, so this also shows that one unit is one pixel in this window; the
    // later tolerance of 0.01 is then 6 pixels.
    ASSERT_EQ(bar.w, 600);
    // Turns a fraction of the bar into a screen column: with the bar at 340, 0.5 gives 640 and 0.8
    // gives 820.
    const auto x = [&](float f) { return std::to_string(static_cast<int>(bar.x + f * bar.w)); };
    const std::string y = std::to_string(static_cast<int>(bar.cy()));
    const fs::path shot = dir_ / "slider.png";
    // The value starts at 0.2, so the first reading shows that the press alone moves it to the
    // finger; the second comes after a drag and a release and shows that the value stays.
    const std::string second = run("window --scene Sliders --content '" + (dir_ / "content").string() + "'",
                                   "step 2\ntouch " + x(0.5f) + " " + y + " begin\nstep 2\nget /Canvas/Volume#Slider.value\n"
                                   "touch " + x(0.8f) + " " + y + " move\nstep 2\ntouch " + x(0.8f) + " " + y + " end\nstep 2\n"
                                   "get /Canvas/Volume#Slider.value\nscreenshot " + shot.string() + "\n");
    const std::regex value("Volume#Slider.value = ([-0-9.e]+)");
    std::vector<float> readings;
    for (auto it = std::sregex_iterator(second.begin(), second.end(), value); it != std::sregex_iterator(); ++it)
        readings.push_back(std::stof((*it)[1]));
    ASSERT_EQ(readings.size(), 2u) << second;
    EXPECT_NEAR(readings[0], 0.5f, 0.01f);
    EXPECT_NEAR(readings[1], 0.8f, 0.01f);
    // The fill reaches the knob: the track is orange up to 80 % and dark after it.
    const Picture pic = read_png<Picture>(shot);
    int r, g, b;
    // 0.6 and 0.95 lie on either side of the knob at 0.8 and far enough from it to read the bare
    // track.
    pic.at(static_cast<int>(bar.x + 0.6f * bar.w), static_cast<int>(bar.cy()), r, g, b);
    EXPECT_GT(r, b + 80) << "filled";
    pic.at(static_cast<int>(bar.x + 0.95f * bar.w), static_cast<int>(bar.cy()), r, g, b);
    EXPECT_LT(r, 100) << "not filled";
}
