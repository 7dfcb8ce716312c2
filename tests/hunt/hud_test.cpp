// The small hunt scripts: self-hiding banners, floating texts, the typewriter, the
// spawn, the loader and the animal counter.

#include "engine/ui/Text3D.h"
#include "game/hunt/PlayerSpawn.h"
#include "game/hunt/ScoreText.h"
#include "game/hunt/SetActiveFalse.h"
#include "game/hunt/TextScript.h"
#include "game/hunt/countanimals.h"
#include "hunt/HuntFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

using HudTest = HuntFixture;

// Frames until the banner hides itself, counting the frame that hides it.
int frames_to_hide(World& world, SceneObject& banner) {
    // Steps first and looks afterwards, so a banner hidden by the very first step gives 1. The cap
    // of 1000 frames turns a banner that stays up into -1 instead of an endless loop.
    for (int frame = 1; frame <= 1000; ++frame) {
        world.step(HuntFixture::dt);
        if (!banner.active_self()) return frame;
    }
    return -1;
}

// The expected counts fit five frames per unit of _time plus two: 5 * 5 + 2 = 27 and 8 * 5 + 2 =
// 42.
TEST_F(HudTest, ABannerHidesItselfAfterAFrameCountdown) {
    load("Banners", R"({"objects": [{"name": "Banner", "components": [{"type": "SetActiveFalse"}]}]})");
    SceneObject& banner = at("/Banner");
    EXPECT_EQ(frames_to_hide(world, banner), 27);  // the default 5

    // As the wildlife shows it: the countdown set to 8, then the banner shown again.
    banner.get_component<SetActiveFalse>()->_time = 8;
    banner.set_active(true);
    EXPECT_EQ(frames_to_hide(world, banner), 42);

    // Per frame, not per second, and also while game time stands still.
    world.clock().set_scale(0);
    // Writing _time before the banner is shown again starts this countdown from 8, whatever the
    // last one left, so its count can be compared with the 42 above.
    banner.get_component<SetActiveFalse>()->_time = 8;
    banner.set_active(true);
    EXPECT_EQ(frames_to_hide(world, banner), 42);
}

// The two scripts share the rise and the two-second life but differ in default speed. At 50 units
// a second the score has risen 100 units after 8 frames of 0.25 s.
TEST_F(HudTest, FloatingTextsRiseGrowAndGoAfterTwoSeconds) {
    load("Texts", R"({"objects": [
        {"name": "Score", "rotation": [0, 0, 90], "components": [{"type": "ScoreText"}, {"type": "Text3D", "text": "+20"}]},
        {"name": "Shot", "components": [{"type": "TextScript"}, {"type": "Text3D", "text": "BODY SHOT"}]}]})");
    SceneObject& score = at("/Score");
    EXPECT_FLOAT_EQ(score.get_component<ScoreText>()->textspeed, 50);
    EXPECT_FLOAT_EQ(at("/Shot").get_component<TextScript>()->textspeed, 100);
    // Taken before the first step. With the 90 degree roll the rise shows in x and hardly in y, so
    // a script that moved along the world's up would fail the checks below.
    const Vec3 up = score.transform().up();  // its own up: rolled sideways

    const float frame = 0.25f;  // a whole number of frames makes exactly 2 s
    for (int i = 0; i < 8; ++i) world.step(frame);
    ASSERT_NE(world.find_path("/Score"), nullptr);  // 2 s is not more than 2 s
    const Vec3 p = score.transform().position();
    EXPECT_NEAR(p.x, up.x * 100, 1e-3);
    EXPECT_NEAR(p.y, up.y * 100, 1e-3);
    // The font grows by 3 a frame, not by time: from 14 to 38 after 8 frames, and to 50 after the
    // 4 frozen ones below.
    EXPECT_EQ(score.get_component<Text3D>()->font_size, 14 + 8 * 3);

    world.clock().set_scale(0);  // frozen: no rise, no end, but the font keeps growing
    for (int i = 0; i < 4; ++i) world.step(frame);
    ASSERT_NE(world.find_path("/Score"), nullptr);
    EXPECT_NEAR(score.transform().position().x, p.x, 1e-4);
    EXPECT_EQ(score.get_component<Text3D>()->font_size, 14 + 12 * 3);

    world.clock().set_scale(1);
    // Game time reaches 2.25 s, past the limit. Both objects are gone after this step, so the
    // checks look them up by path and no longer use score.
    world.step(frame);
    EXPECT_EQ(world.find_path("/Score"), nullptr);
    EXPECT_EQ(world.find_path("/Shot"), nullptr);
}

// A letter comes in the first frame and the next one 0.5 s later, which is two frames of 0.25 s.
// For "ab" that means a in frame 1, b in frame 3, and the end of the last wait in frame 5.
TEST_F(HudTest, TheTypewriterAppendsOneLetterAPause) {
    struct Case {
        const char* message;
        std::vector<const char*> after_each_frame;  // frames of 0.25 s, pause 0.5 s
        int ends_in_frame;                          // the wait after the last letter is over
    };
    // The empty message ends its sequence in the first frame and leaves "Hi" as it was. The
    // accented letter takes two bytes in UTF-8, so it checks that a whole character is appended
    // and not a single byte.
    for (const Case& c : {Case{"ab", {"Hia", "Hia", "Hiab", "Hiab", "Hiab"}, 5}, Case{"", {"Hi", "Hi"}, 1},
                          Case{"é!", {"Hié", "Hié", "Hié!", "Hié!", "Hié!"}, 5}}) {
        SCOPED_TRACE(c.message);
        // Loading the scene anew puts the text back to "Hi" for the next case. The message is
        // pasted into the JSON unescaped, so a case with a quote or a backslash would need
        // escaping here.
        load("Typing", std::string(R"({"objects": [{"name": "Line", "components": [{"type": "Text", "text": "Hi"},
            {"type": "TextTyper", "message": ")") + c.message + R"(", "textComp": "/Line"}]}]})");
        for (size_t i = 0; i < c.after_each_frame.size(); ++i) {
            world.step(0.25f);
            EXPECT_EQ(at("/Line").get_component<Text>()->text, c.after_each_frame[i]) << "frame " << i + 1;
            // The index i starts at 0 and ends_in_frame at 1, hence the i + 1: with 5, frames 1 to
            // 4 expect one running sequence and frame 5 expects none.
            EXPECT_EQ(world.running_sequences(), static_cast<int>(i) + 1 < c.ends_in_frame ? 1u : 0u)
                << "frame " << i + 1;
        }
    }
}

TEST_F(HudTest, ThePlayerAppearsAtItsSpawnPoint) {
    load("Spawn", R"({"objects": [
        {"name": "Player", "active": false},
        {"name": "Spawn", "position": [1, 2, 3], "rotation": [0, 90, 0]},
        {"name": "Spawner", "components": [{"type": "PlayerSpawn", "NewPlayerSpawnpoint": "/Spawn", "Player": "/Player"}]}]})");
    // The static handle is already set when load returns, before this test steps a frame; moving
    // and activating the player are checked after the step.
    EXPECT_EQ(PlayerSpawn::intance.get(), at("/Spawner").get_component<PlayerSpawn>());
    world.step(dt);
    SceneObject& player = at("/Player");
    EXPECT_TRUE(player.active_self());
    EXPECT_EQ(player.transform().position(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(player.transform().euler_angles().y, 90, 1e-3);
}

// With two scenes listed the valid indices are 0 and 1, so 2 tests one past the end and -1 one
// below the start. Both must leave Boot active and log the refused index.
TEST_F(HudTest, TheLoaderLoadsByBuildIndexAndSkipsIndicesOutOfRange) {
    world.set_scene_list({"Boot", "Menu"});
    for (int index : {2, -1}) {
        // Without this, a message left from an earlier load could satisfy the check below.
        log.clear();
        load("Boot", R"({"objects": [{"name": "Loader", "components": [{"type": "LoadLevelScript", "levelIndex": )" +
                         std::to_string(index) + "}]}]}");
        run(0.2);
        EXPECT_EQ(world.active_scene_name(), "Boot");
        EXPECT_TRUE(log.contains("no scene at build index " + std::to_string(index))) << index;
    }
    load("Boot", R"({"objects": [{"name": "Loader", "components": [{"type": "LoadLevelScript", "levelIndex": 1}]}]})");
    world.step(dt);
    EXPECT_EQ(world.active_scene_name(), "Boot");  // asynchronous
    run(0.2);
    EXPECT_EQ(world.active_scene_name(), "Menu");
}

// The three are Zebra, Boar and Stag: an inactive child counts, while Calf, a grandchild, does
// not.
TEST_F(HudTest, TheAnimalCounterCountsDirectChildren) {
    load("Herd", R"({"objects": [{"name": "Herd", "components": [{"type": "countanimals"}], "children": [
        {"name": "Zebra"}, {"name": "Boar", "children": [{"name": "Calf"}]}, {"name": "Stag", "active": false}]}]})");
    ASSERT_TRUE(countanimals::instance);
    EXPECT_EQ(countanimals::instance->childs, 3);
}

}  // namespace
