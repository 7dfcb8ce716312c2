// Runs `fernhollow window` under xvfb-run and reads back the screenshot it writes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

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

std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t c = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c;
}

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::tuple<int, int, int> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Reads an 8-bit RGB PNG whose zlib stream holds stored blocks, checking every CRC
// and the Adler-32 sum; fails the test on anything else.
Picture read_png(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Picture pic;
    const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() < 8 || !std::equal(sig, sig + 8, d.begin())) {
        ADD_FAILURE() << "not a PNG";
        return pic;
    }
    std::vector<std::uint8_t> z;
    bool ended = false;
    for (std::size_t pos = 8; pos + 12 <= d.size() && !ended;) {
        const std::uint32_t len = be32(&d[pos]);
        if (pos + 12 + len > d.size()) break;
        const std::string type(d.begin() + static_cast<std::ptrdiff_t>(pos + 4), d.begin() + static_cast<std::ptrdiff_t>(pos + 8));
        EXPECT_EQ(crc32(&d[pos + 4], len + 4) ^ 0xFFFFFFFFu, be32(&d[pos + 8 + len])) << "CRC of " << type;
        const std::uint8_t* body = &d[pos + 8];
        if (type == "IHDR") {
            pic.width = static_cast<int>(be32(body));
            pic.height = static_cast<int>(be32(body + 4));
            EXPECT_EQ(body[8], 8);  // bit depth
            EXPECT_EQ(body[9], 2);  // RGB
        } else if (type == "IDAT") {
            z.insert(z.end(), body, body + len);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + len;
    }
    EXPECT_TRUE(ended) << "no IEND chunk";
    std::vector<std::uint8_t> raw;
    std::size_t p = 2;  // past the zlib header
    for (bool last = false; !last;) {
        if (p + 5 > z.size() || (z[p] & 0x06) != 0) {
            ADD_FAILURE() << "expected stored deflate blocks";
            return {};
        }
        last = z[p] & 1;
        const std::size_t n = z[p + 1] | (z[p + 2] << 8);
        if (p + 5 + n > z.size()) {
            ADD_FAILURE() << "a block runs past the data";
            return {};
        }
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(p + 5), z.begin() + static_cast<std::ptrdiff_t>(p + 5 + n));
        p += 5 + n;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(p + 4, z.size());
    if (p + 4 <= z.size()) {
        EXPECT_EQ((b << 16) | a, be32(&z[p])) << "Adler-32";
    }
    const std::size_t row = static_cast<std::size_t>(pic.width) * 3;
    if (raw.size() != (row + 1) * static_cast<std::size_t>(pic.height)) {
        ADD_FAILURE() << "pixel data of the wrong size";
        return {};
    }
    for (int y = 0; y < pic.height; ++y) {
        EXPECT_EQ(raw[(row + 1) * static_cast<std::size_t>(y)], 0) << "row filter";
        auto start = raw.begin() + static_cast<std::ptrdiff_t>((row + 1) * static_cast<std::size_t>(y) + 1);
        pic.rgb.insert(pic.rgb.end(), start, start + static_cast<std::ptrdiff_t>(row));
    }
    return pic;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = fs::temp_directory_path() / ("fh_window_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "scenes" / "Cube.json") << cube_scene;
        std::ofstream(dir_ / "scenes" / "list.json") << R"(["Cube"])";
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The paths are our own temp folder, so plain quoting is enough. Under the sanitizers
    // the display server's client libraries (dbus, the GL driver) leak at exit; that is
    // not ours to report, so the window's run does not check for leaks.
    int run(const std::string& args) {
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" FERNHOLLOW_EXE "' window --content '" + dir_.string() + "' --prefs '" +
                                (dir_ / "prefs.db").string() + "' " + args + " > '" + (dir_ / "log.txt").string() +
                                "' 2>&1";
        const int status = std::system(cmd.c_str());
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
    const Picture pic = read_png(shot);
    ASSERT_EQ(pic.width, 320);
    ASSERT_EQ(pic.height, 240);
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < pic.height; y += 4)
        for (int x = 0; x < pic.width; x += 4) colours.insert(pic.at(x, y));
    EXPECT_GT(colours.size(), 3u);
    // The cube stands straight ahead, in the middle of the picture: red, lit or not.
    const auto [r, g, b] = pic.at(pic.width / 2 + 20, pic.height / 2);
    EXPECT_GT(r, 2 * g + 20);
    EXPECT_GT(r, 2 * b + 20);
    // The sky is above it: bluer than red. The overlay panel sits at the top left.
    const auto [sr, sg, sb] = pic.at(pic.width - 10, 10);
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
    f.get();
    std::vector<char> pixels((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pixels.size(), 64u * 48u * 3u);
}

}  // namespace
