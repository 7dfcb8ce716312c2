// The showcase cameras and the scenery through the real scenes and the console: the
// menu's orbit and free-flight views, the environment marker, the Showcase scene's taps,
// flowing water and the camp's flicker, which repeats for a seed across runs.

#include <array>
#include <cstdio>
#include <string>

#include "app/commands/SceneryCommands.h"
#include "e2e/RoadFixture.h"
#include "tests/ShellCommand.h"

using namespace fh;
using namespace fh::test;

namespace {

// Console lines load the real scenes and move their cameras, and the tests read positions, rects
// and component values back out of the printed text. position(), centre_x() and answer() do that
// parsing, so they depend on the wording of the console's replies. Steps are counted in frames or
// in seconds, and many checks depend on how many have run since the last input. The flicker test
// goes another way: torch_run() starts the executable as a process of its own and gathers the
// light values for comparison between seeds.
struct SceneryRoad : RoadFixture {
    SceneryRoad() { add_scenery_commands(console); }

    // What a command prints after " = ".
    std::string answer(const std::string& command) {
        const std::string printed = run(command + "\n");
        // If the reply has no " = ", the whole text is returned, so a failed check shows what the
        // console said instead of a value.
        const size_t at = printed.rfind(" = ");
        return at == std::string::npos ? printed : printed.substr(at + 3, printed.find('\n', at) - at - 3);
    }
    // "(X, Y, Z)" of "where PATH" (the position part).
    Vec3 position(const std::string& path) {
        const std::string printed = run("where " + path + "\n");
        Vec3 p;
        // The five characters of " at (" are skipped and three numbers read; whatever follows them
        // on the line is ignored.
        EXPECT_EQ(std::sscanf(printed.c_str() + printed.find(" at (") + 5, "%f, %f, %f", &p.x, &p.y, &p.z), 3) << printed;
        return p;
    }
    // The middle of a widget's rect, across: a chosen card grows about it.
    float centre_x(const std::string& path) {
        const std::string r = run("rect " + path + "\n");
        float x = 0, y = 0, w = 0;
        EXPECT_EQ(std::sscanf(r.c_str() + r.find("= (") + 3, "%f, %f, %f", &x, &y, &w), 3) << r;
        // A rect of (100, 20, 80, 40) gives 140. The left edge alone would move when a card grows,
        // the middle does not.
        return x + w / 2;
    }
    // A plain C string, which is why the tests wrap it in std::string before adding a name to it.
    static constexpr const char* env = "/Canvas/LevelSelectionPanel/Environments/";
};

TEST_F(SceneryRoad, TheMenuShowcaseOrbitsTheGunStandFromTenMetresAndHoldsItsLimits) {
    run("load Menu\nstep 2\nclick /Canvas/Menupanel/Armory\nstep 2\n");
    ASSERT_TRUE(shown("/Canvas/GunSlectionPanel/Showcase"));
    run("click /Canvas/GunSlectionPanel/Showcase\nstep 1\n");
    EXPECT_TRUE(shown("/ShowcaseRig/OrbitCam"));
    // The name contains a space, so the path is quoted inside the command.
    EXPECT_FALSE(shown("\"/Main Camera\""));
    EXPECT_FALSE(shown("/Canvas/GunSlectionPanel"));
    EXPECT_FALSE(shown("/Canvas/GunUpgradPanel"));
    EXPECT_TRUE(shown("/Canvas/ShowcaseControls"));
    // The first frame: the full distance behind the stand, a quarter metre above its line.
    const Vec3 stand = position("/Showcase/SniperModels"), eye = position("/ShowcaseRig/OrbitCam");
    // Same x as the stand, 0.25 higher and 10 less in z: the camera begins straight behind it.
    EXPECT_NEAR(eye.x, stand.x, 1e-3f);
    EXPECT_NEAR(eye.y, stand.y + 0.25f, 1e-3f);
    EXPECT_NEAR(eye.z, stand.z - 10, 1e-3f);
    EXPECT_EQ(value("/ShowcaseRig/OrbitCam#CameraMove.m_orbitDistance"), "10");
    // A scroll towards 3 m stops at 5; a tilt past 80 degrees stops at 80.
    run("axis \"Mouse ScrollWheel\" 0.7\nstep 1\naxis \"Mouse Y\" -40\nstep 1\n");
    // The distance had been 10, so a result of 5 shows the lower limit at work and not the scroll
    // amount.
    EXPECT_EQ(value("/ShowcaseRig/OrbitCam#CameraMove.orbitSettings.distance"), "5");
    EXPECT_EQ(value("/ShowcaseRig/OrbitCam#CameraMove.m_orbitY"), "80");
    // The quarter metre stands at a right angle to the 5 metres of distance, so the camera is
    // sqrt(5² + 0.25²), about 5.006 metres, from the stand.
    EXPECT_NEAR(distance(position("/ShowcaseRig/OrbitCam"), stand), std::sqrt(25 + 0.0625f), 1e-3f);
    // Done brings back the gun screen and its camera.
    run("click /Canvas/ShowcaseControls/Done\nstep 1\n");
    EXPECT_TRUE(shown("/Canvas/GunSlectionPanel"));
    // The entry click hid both gun panels, so both have to come back along with the camera.
    EXPECT_TRUE(shown("/Canvas/GunUpgradPanel"));
    EXPECT_TRUE(shown("\"/Main Camera\""));
    EXPECT_FALSE(shown("/ShowcaseRig/OrbitCam"));
}

TEST_F(SceneryRoad, TheDeveloperKeyFliesFreeWithItsPitchHeldAt90) {
    // Down and up are given in separate frames, so the key is seen as one complete press.
    run("load Menu\nstep 2\nkey f2 down\nstep 1\nkey f2 up\nstep 1\n");
    EXPECT_EQ(value("/ShowcaseRig#ShowcaseMode.mode"), "\"fly\"");
    EXPECT_TRUE(shown("/ShowcaseRig/FlyCam"));
    EXPECT_FALSE(shown("\"/Main Camera\""));
    run("axis \"Mouse Y\" 40\nstep 1\n");  // 120 degrees up at lookSpeed 3
    // 40 times the look speed of 3 would be 120 degrees; the pitch is held at 90.
    EXPECT_EQ(value("/ShowcaseRig/FlyCam#Fly1Through.rotationY"), "90");
    // The same key leaves the mode again, so the state after it must match the one before the
    // first press.
    run("key f2 down\nstep 1\nkey f2 up\nstep 1\n");
    EXPECT_EQ(value("/ShowcaseRig#ShowcaseMode.mode"), "\"menu\"");
    EXPECT_TRUE(shown("\"/Main Camera\""));
    EXPECT_FALSE(shown("/Canvas/GunSlectionPanel")) << "the menu's own screen, as it was";
}

TEST_F(SceneryRoad, TheMarkerGlidesToTheChosenEnvironmentAndItsLineHidesAgain) {
    // The stored 1 selects the island card, so the marker has a known place to start from.
    run("pref set-int LastEnviernment 1\nload Menu\nstep 2\nclick /Canvas/Menupanel/Play\nstep 2\n");
    EXPECT_EQ(value(std::string(env) + "EnvMarker#SetMover.destination"), std::string(env) + "IslandEnvernment");
    // Nothing has been chosen by hand yet, so the line is still invisible.
    EXPECT_EQ(value(std::string(env) + "EnvMarker/Line#CanvasGroup.alpha"), "0");
    run("step-seconds 2\n");
    const float island = centre_x(std::string(env) + "IslandEnvernment");
    // Two seconds let the marker settle. The start position matters less than the end, so the
    // tolerance is wider than the 2 used for the final place.
    EXPECT_NEAR(centre_x(std::string(env) + "EnvMarker"), island, 8) << "at the island card";
    run("click " + std::string(env) + "ForestEnvernment\nstep 1\n");
    EXPECT_EQ(value(std::string(env) + "EnvMarker/Line#CanvasGroup.alpha"), "1");
    // Taken one frame after the click, so that the ten frames below measure movement already under
    // way.
    const float before = centre_x(std::string(env) + "EnvMarker");
    run("step 10\n");
    const float forest = centre_x(std::string(env) + "ForestEnvernment");
    const float after = centre_x(std::string(env) + "EnvMarker");
    EXPECT_LT(after, before);
    // The forest card lies to the left of the island card, so the marker's x falls. After ten
    // frames it has to be below where it was but still more than 8 short of the forest.
    EXPECT_GT(after, forest + 8) << "gliding, not jumping";
    run("step-seconds 3\n");
    EXPECT_NEAR(centre_x(std::string(env) + "EnvMarker"), forest, 2);
    // The line shows only during the move, so it has to be gone once the marker has arrived.
    EXPECT_EQ(value(std::string(env) + "EnvMarker/Line#CanvasGroup.alpha"), "0");
    // The click also stores the choice: the forest is 2, where the island was 1.
    EXPECT_EQ(value("pref get LastEnviernment"), "2");
}

TEST_F(SceneryRoad, AnUnknownStoredEnvironmentKeepsTheMarkersOwnDestination) {
    run("pref set-int LastEnviernment 7\nload Menu\nstep 2\n");
    // 7 belongs to no card, so the destination is neither cleared nor set to a wrong card; the
    // mountain that the marker came with remains.
    EXPECT_EQ(value(std::string(env) + "EnvMarker#SetMover.destination"), std::string(env) + "MountainEnvernment");
}

TEST_F(SceneryRoad, TapsOnThePedestalStopAndRestartTheTour) {
    run("load Showcase\nstep 2\n");
    EXPECT_NE(answer("clip /TourCam").find("\"Tour\""), std::string::npos);
    // Begin and end lie a frame apart, which makes this one tap. The same line below is the second
    // tap and must undo the first.
    run("touch 640 360 begin\nstep 1\ntouch 640 360 end\nstep 1\n");
    EXPECT_EQ(value("/Pedestal#BL_StopCAM.myCheck"), "false");
    EXPECT_EQ(answer("clip /TourCam"), "none");
    const Vec3 held = position("/TourCam");
    run("step 30\n");
    // Compared exactly, without a tolerance: with no clip playing, 30 frames must not move the
    // camera at all.
    EXPECT_EQ(position("/TourCam"), held);
    run("touch 640 360 begin\nstep 1\ntouch 640 360 end\nstep 1\n");
    EXPECT_EQ(value("/Pedestal#BL_StopCAM.myCheck"), "true");
    EXPECT_NE(answer("clip /TourCam").find("\"Tour\""), std::string::npos);
    // The scene's switches: an object in both lists ends off; the spent smoke goes.
    EXPECT_TRUE(shown("/Night"));
    EXPECT_FALSE(shown("/Day"));
    EXPECT_TRUE(shown("/Lights"));
    // The smoke is given four seconds to burn out.
    run("step-seconds 4\n");
    // The lookup also finds objects that are switched off, so a null result means the smoke was
    // removed and not just hidden.
    EXPECT_EQ(session.world().find_path("/Smoke"), nullptr);
}

TEST_F(SceneryRoad, WaterFlowsWithTheSceneTime) {
    run("load Jungle\nstep-seconds 2\n");
    const std::string fall = answer("texture /Waterfall/Fall");
    float x = -1, y = -1;
    ASSERT_EQ(std::sscanf(fall.c_str(), "(%f, %f)", &x, &y), 2) << fall;
    EXPECT_FLOAT_EQ(x, 0);
    // 0.6 a second over 2 seconds makes 1.2. The tolerance of 0.05 allows for time that is counted
    // in whole frames.
    EXPECT_NEAR(y, 0.6f * 2, 0.05f);
    // The cliff beside the fall keeps its offset at zero, so the flow is not applied to everything
    // under the waterfall.
    EXPECT_EQ(answer("texture /Waterfall/Cliff"), "(0, 0)");
}

// The camp torch's intensities over a second of one headless run.
std::string torch_run(int seed) {
    // "--commands -" reads the console lines from stdin, here a quoted here-document that the
    // shell passes on unexpanded. Both lights are read after 10, 20 and 60 frames, and stderr is
    // dropped so that only the answers are left.
    const std::string cmd = std::string(FERNHOLLOW_EXE) +
                            " run --headless --scene Mountain --strict --seed " + std::to_string(seed) +
                            " --commands - 2>/dev/null <<'EOF'\n"
                            "step 10\nget /Camp/Torch1/Flame#Light.intensity\nget /Camp/Fire#Light.intensity\n"
                            "step 10\nget /Camp/Torch1/Flame#Light.intensity\nget /Camp/Fire#Light.intensity\n"
                            "step 40\nget /Camp/Torch1/Flame#Light.intensity\nget /Camp/Fire#Light.intensity\nEOF\n";
    const fh::test::ShellOutput r = fh::test::run_shell(cmd);
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string& out = r.out;
    std::string lines;
    // Each piece runs from "Light.intensity" to the end of its line, which leaves out the path.
    // Both lights therefore give lines of the same form, in the order they were asked for.
    for (size_t at = out.find("Light.intensity = "); at != std::string::npos; at = out.find("Light.intensity = ", at + 1))
        lines += out.substr(at, out.find('\n', at) - at) + "\n";
    return lines;
}

TEST(SceneryExecutable, TheCampFlickerRepeatsForTheSameSeed) {
    const std::string a = torch_run(11), b = torch_run(11), c = torch_run(12);
    // Three readings of two lights make six lines. Without this check two runs that printed
    // nothing would count as equal.
    ASSERT_EQ(std::count(a.begin(), a.end(), '\n'), 6) << a;
    EXPECT_EQ(a, b) << "the same seed, the same intensities";
    // Another seed must give other values, which rules out lights that repeat only because they
    // never change.
    EXPECT_NE(a, c);
}

}  // namespace
