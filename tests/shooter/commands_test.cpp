/*
 * Sends aim, look and fire lines through a console tied to the fixture's world, then checks the
 * look angles, the printed text and whether each line was accepted. Order counts: fire shoots
 * along the view that aim set, and the second fire is refused because no frame has passed since
 * the first.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Console.h"
#include "app/commands/ShooterCommands.h"
#include "engine/store/PrefStore.h"
#include "shooter/ShooterFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct CommandsTest : ShooterTest {
    PrefStore prefs{""};
    std::ostringstream out;
    Console console{world, prefs, out};
    CommandsTest() { add_shooter_commands(console); }
};

TEST_F(CommandsTest, AimTurnsTheLookAtTheColliderAndFireReportsTheHit) {
    load(player_scene(R"({"name": "Deer", "position": [6, 0, 8], "scale": [2, 2, 2],
                          "components": [{"type": "BoxCollider", "center": [0, 0.5, 0]}]})"));
    ASSERT_TRUE(console.run_line("aim /Deer"));
    auto& look = at<MouseLook>("/Player/Look");
    EXPECT_NEAR(look.yaw(), std::atan2(6.0f, 8.0f) * rad_to_deg, 0.01f);
    // Scale 2 turns the centre offset of 0.5 into 1 m. The look is at 1.6 m and the box 10 m away
    // along the ground, so the pitch is atan(0.6 / 10) = 3.43 degrees.
    EXPECT_NEAR(look.pitch(), 3.43f, 0.05f) << "down to the box's centre at 1 m";
    ASSERT_TRUE(console.run_line("fire"));
    EXPECT_NE(out.str().find("fire: Rifle: hit /Deer at 8.7"), std::string::npos) << out.str();
    EXPECT_FALSE(console.run_line("fire")) << "within the fire interval";
    EXPECT_NE(out.str().find("too soon"), std::string::npos);

    ASSERT_TRUE(console.run_line("look 180 -10"));
    EXPECT_FLOAT_EQ(look.yaw(), 180);
    EXPECT_FLOAT_EQ(look.pitch(), -10);
    EXPECT_FALSE(console.run_line("aim /Nobody"));
    EXPECT_FALSE(console.run_line("look up"));
}

}  // namespace
