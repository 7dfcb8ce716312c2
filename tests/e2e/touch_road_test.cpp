// The hunt played by position, as a thumb plays it: the console's touches land where the
// controls are drawn at the run's screen size.

#include <regex>

#include "e2e/RoadFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct TouchRoad : RoadFixture {
    // The centre of a widget's resolved rect, as "X Y".
    std::string centre(const std::string& path) {
        const std::string printed = run("rect " + path + "\n");
        std::smatch m;
        const std::regex rect("rect = \\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\\)");
        if (!std::regex_search(printed, m, rect)) {
            ADD_FAILURE() << printed;
            return "0 0";
        }
        const float x = std::stof(m[1]) + std::stof(m[3]) / 2, y = std::stof(m[2]) + std::stof(m[4]) / 2;
        return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    }
};

const std::string rounds = "/Player/Look/Camera/Pivot/Weapons/ScoutRifle#Weapon.rounds_in_clip";

}  // namespace

TEST_F(TouchRoad, AThumbOnFireShootsOnceWhileHeldAndPauseByPositionPauses) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        session.set_screen_size(w, h);
        mountain(1);
        run("step 60\n");
        const int before = number(rounds);
        // Another finger on the look pad at the same time changes nothing for Fire.
        const std::string fire = centre("/Hunt/UI/Controls/Fire");
        run("touch 300 400 begin 2\nstep 1\ntouch " + fire + " begin 1\nstep 1\ntouch 340 420 move 2\nstep 30\n");
        EXPECT_EQ(number(rounds), before - 1) << "a bolt-action rifle fires once a press";
        run("touch " + fire + " end 1\nstep 1\ntouch 340 420 end 2\nstep 60\n");
        EXPECT_EQ(number(rounds), before - 1);

        const std::string pause = centre("/Hunt/UI/Controls/Pause");
        run("touch " + pause + " begin\nstep 1\ntouch " + pause + " end\nstep 2\n");
        EXPECT_TRUE(shown("/Hunt/UI/PausePanel"));
        EXPECT_EQ(value("time-scale"), "0");
        // Paused, the hidden controls take no touch and losing focus presses nothing more.
        EXPECT_EQ(run("focus-lost\n"), "focus-lost: 0 buttons pressed\n");
        run("touch " + fire + " begin 1\nstep 5\ntouch " + fire + " end 1\nstep 2\n");
        EXPECT_EQ(number(rounds), before - 1);

        const std::string resume = centre("/Hunt/UI/PausePanel/Resume");
        run("touch " + resume + " begin\nstep 1\ntouch " + resume + " end\nstep 2\n");
        EXPECT_FALSE(shown("/Hunt/UI/PausePanel"));
        EXPECT_EQ(value("time-scale"), "1");
        // The player leaves the game: the running hunt pauses as its Pause button does.
        EXPECT_EQ(run("focus-lost\n"), "focus-lost: 1 button pressed\n");
        run("step 2\n");
        EXPECT_TRUE(shown("/Hunt/UI/PausePanel"));
        EXPECT_EQ(value("time-scale"), "0");
    }
}
