// The menu's environment marker as a player sees it in the window: a gold ring round the
// chosen environment's card, gliding to another card when that one is chosen.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "Screenshot.h"

namespace {

namespace fs = std::filesystem;

// Rows are counted from the top as they are stored, so nothing is flipped here.
struct Shot : Screenshot {
    // Pixels of the marker's orange between x0 and x1 across the cards' band (from the top).
    int marker_pixels(int x0, int x1) const {
        int n = 0;
        // The picture's own size also bounds the loops, so a smaller picture gives a lower count
        // and no read past its end.
        for (int y = 90; y < 370 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x) {
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(x)) * 3];
                // Green has to lie between 140 and 200: (250, 170, 40) counts, a yellow such as
                // (250, 220, 40) does not.
                n += (p[0] > 220 && p[1] > 140 && p[1] < 200 && p[2] < 90) ? 1 : 0;
            }
        return n;
    }
};

TEST(SceneryWindow, TheMarkerGlidesFromTheMountainCardToTheIslandCard) {
    // The process id keeps two runs of the suite from sharing files.
    const fs::path dir = fs::temp_directory_path() / ("fh-scenery-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Both pictures come from one run, so the marker really travels between them. The first is
    // taken before the island card is clicked, the second 180 steps after, when the glide should
    // be over.
    std::ofstream(dir / "commands.txt") << "step 2\n"
                                           "click /Canvas/Menupanel/Play\n"
                                           "step 3\n"
                                           "screenshot " << (dir / "mountain.png").string() << "\n"
                                           "click /Canvas/LevelSelectionPanel/Environments/IslandEnvernment\n"
                                           "step 180\n"
                                           "screenshot " << (dir / "island.png").string() << "\n"
                                           "quit\n";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + xvfb_run() + "-s '-screen 0 1280x720x24' '" FERNHOLLOW_EXE
                            "' window --scene Menu --width 1280 --height 720 --mute --prefs '" +
                            (dir / "prefs.db").string() + "' --commands '" + (dir / "commands.txt").string() + "' > '" +
                            (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream log_file(dir / "log.txt");
    const std::string log{std::istreambuf_iterator<char>(log_file), std::istreambuf_iterator<char>()};
    // The log holds both output streams of the game and is printed with the failure.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    const Shot before = read_png<Shot>(dir / "mountain.png"), after = read_png<Shot>(dir / "island.png");
    ASSERT_EQ(before.width, 1280) << log;
    ASSERT_EQ(after.width, 1280) << log;
    // The cards share the width in thirds.
    const int mountain_before = before.marker_pixels(0, 430), island_before = before.marker_pixels(850, 1280);
    // A third of 1280 is about 427, so the outer cards end near 427 and begin near 853; the bounds
    // are rounded. The middle third is not counted, so a marker stuck halfway fails the last
    // check.
    const int mountain_after = after.marker_pixels(0, 430), island_after = after.marker_pixels(850, 1280);
    EXPECT_GT(mountain_before, 500) << "round the mountain card first";
    // Up to 49 pixels may match by chance, for instance in a card's art, without failing the test.
    EXPECT_LT(island_before, 50);
    EXPECT_LT(mountain_after, 50) << "gone from the mountain card";
    EXPECT_GT(island_after, 500) << "round the island card";
    // An ASSERT above returns early and leaves the files in place; a failed EXPECT does not.
    fs::remove_all(dir);
}

}  // namespace
