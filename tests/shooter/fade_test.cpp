/*
 * Runs screen fades, the pain flash and a vital's text in a small scene without a player, and
 * reads the outcome from the texture or text component on the same object. Fades change alpha
 * evenly with game time and their object leaves the world afterwards, so the end of one is checked
 * by path and not through a held reference.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScreenTexture.h"
#include "shooter/PainOverlay.h"
#include "shooter/ScreenFade.h"
#include "shooter/VitalText.h"
#include "engine/ui/ScreenText.h"
#include "shooter/ShooterFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct FadeTest : ShooterTest {
    void SetUp() override {
        // Asleep is listed before Hunt, so a search that ignored the active flag would meet the
        // wrong controller first.
        load(R"({"objects": [
          {"name": "Asleep", "active": false, "components": [{"type": "HuntStub"}]},
          {"name": "Hunt", "components": [{"type": "HuntStub"}]},
          {"name": "Fade", "components": [{"type": "ScreenTexture"}, {"type": "ScreenFade"}]},
          {"name": "Pain", "components": [{"type": "ScreenTexture"}, {"type": "PainOverlay"}]},
          {"name": "Health", "components": [{"type": "ScreenText"}, {"type": "VitalText", "label": "HP "}]}]})");
    }
    ScreenFade& fade() { return at<ScreenFade>("/Fade"); }
};

TEST_F(FadeTest, AFadeOutStartsGameOverOnceAtBlackAndGoesASecondLater) {
    auto& hunt = at<HuntStub>("/Hunt");
    fade().fade_out(Color::black(), 2);
    run(1.9f);
    EXPECT_EQ(hunt.game_over_starts, 0);
    // 1.9 s of a 2 s fade is 0.95. The tolerance is just over the 0.01 of alpha that one 20 ms
    // frame adds.
    EXPECT_NEAR(at<ScreenTexture>("/Fade").color.a, 0.95f, 0.011f);
    run(0.1f);
    EXPECT_EQ(hunt.game_over_starts, 1);
    EXPECT_EQ(at<HuntStub>("/Asleep").game_over_starts, 0) << "an inactive controller is passed over";
    // The repeated request must neither start GameOver again nor put off the removal, which falls
    // between 0.9 s and 1.02 s after black.
    fade().fade_out(Color::black(), 2);  // asked again: its work is done
    run(0.9f);
    ASSERT_NE(world.find_path("/Fade"), nullptr);
    run(0.12f);
    EXPECT_EQ(world.find_path("/Fade"), nullptr);
    EXPECT_EQ(hunt.game_over_starts, 1);
}

TEST_F(FadeTest, AFadeCountsGameTime) {
    fade().fade_in(Color::black(), 2);
    world.clock().set_scale(0);
    run(5);
    EXPECT_FLOAT_EQ(at<ScreenTexture>("/Fade").color.a, 1);
    world.clock().set_scale(0.5f);
    // At half speed, 2 s of frames are 1 s of game time, half of the fade.
    run(2);
    EXPECT_NEAR(at<ScreenTexture>("/Fade").color.a, 0.5f, 0.011f);
    run(2.1f);
    EXPECT_EQ(world.find_path("/Fade"), nullptr) << "a fade in goes once it is clear";
    EXPECT_EQ(at<HuntStub>("/Hunt").game_over_starts, 0);
}

TEST_F(FadeTest, ThePainFlashShowsItsTintAndFadesAway) {
    auto& pain = at<PainOverlay>("/Pain");
    pain.fade_in({0.221f, 0, 0, 0.44f}, "pain", 0.75f);
    auto& tex = at<ScreenTexture>("/Pain");
    EXPECT_EQ(tex.texture, "pain");
    EXPECT_FLOAT_EQ(tex.color.a, 0.44f);
    // 18 frames are 0.36 of 0.75 s, which leaves 0.44 * (1 - 0.48) = 0.229, within the tolerance
    // of one half.
    run(0.36f);
    EXPECT_NEAR(tex.color.a, 0.22f, 0.02f);
    run(0.4f);
    EXPECT_EQ(world.find_path("/Pain"), nullptr);
}

TEST_F(FadeTest, AVitalTextShowsTheRoundedValue) {
    auto& vital = at<VitalText>("/Health");
    auto& text = at<ScreenText>("/Health");
    // Exact halves go to the even neighbour: 24.5 shows 24, but 25.5 shows 26.
    for (auto [value, shown] : {std::pair{200.0f, "HP 200"}, {24.5f, "HP 24"}, {25.5f, "HP 26"}, {0.4f, "HP 0"}}) {
        vital.value = value;
        // The text is renewed in a frame, not when value is assigned.
        world.step(frame_s);
        EXPECT_EQ(text.text, shown) << value;
    }
}

}  // namespace
