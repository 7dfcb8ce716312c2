// The window's devices as the game sees them, from SDL events made by hand: fingers on a
// touch screen are touches of their own beside the mouse's first touch, and SDL's mouse
// copies of those fingers do not press twice.

#include <gtest/gtest.h>

#include "app/desktop/SdlInput.h"
#include "engine/input/InputState.h"

using namespace fh;

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;  // 0…1 across the window, y from the top
    e.tfinger.y = y;
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
    }
    return e;
}

struct SdlInputTest : testing::Test {
    SdlInputTest() { input.set_window_size(1000, 500); }
    void frame() {
        state.begin_frame();
        input.sample(state);
    }
    SdlInput input;
    InputState state;
};

}  // namespace

TEST_F(SdlInputTest, FingersAreTouchesBesideTheMouseAndItsCopiesOfThemAreIgnored) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 400), false);
    input.handle(finger(SDL_FINGERDOWN, 77, 0.9f, 0.75f), false);
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 900, 400, SDL_TOUCH_MOUSEID), false);  // SDL's copy of the finger
    frame();
    ASSERT_EQ(state.touches().size(), 2u);
    const Touch* mouse_touch = state.find_touch(0);
    const Touch* finger_touch = state.find_touch(1);
    ASSERT_TRUE(mouse_touch && finger_touch);
    EXPECT_EQ(mouse_touch->position, (Vec2{100, 100}));  // bottom-left origin
    EXPECT_EQ(finger_touch->position, (Vec2{900, 125}));
    EXPECT_EQ(finger_touch->phase, TouchPhase::began);

    // A second finger gets the next id; moves within a frame add up; lifting frees the id.
    input.handle(finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), false);
    input.handle(finger(SDL_FINGERMOTION, 77, 0.8f, 0.75f), false);
    input.handle(finger(SDL_FINGERMOTION, 77, 0.7f, 0.75f), false);
    frame();
    ASSERT_NE(state.find_touch(2), nullptr);
    EXPECT_EQ(state.find_touch(1)->phase, TouchPhase::moved);
    EXPECT_EQ(state.find_touch(1)->position, (Vec2{700, 125}));
    EXPECT_NEAR(state.find_touch(1)->delta.x, -200, 0.01f);
    input.handle(finger(SDL_FINGERUP, 77, 0.7f, 0.75f), false);
    frame();
    EXPECT_EQ(state.find_touch(1)->phase, TouchPhase::ended);
    input.handle(finger(SDL_FINGERDOWN, 99, 0.125f, 0.25f), false);
    frame();
    EXPECT_EQ(state.find_touch(1)->phase, TouchPhase::began) << "a new finger takes the freed id";
    EXPECT_EQ(state.find_touch(1)->position, (Vec2{125, 375}));
}

TEST_F(SdlInputTest, AFingerThatLiftsInTheFrameItWentDownStillShowsItsPress) {
    input.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), false);
    input.handle(finger(SDL_FINGERUP, 5, 0.5f, 0.5f), false);
    frame();
    ASSERT_NE(state.find_touch(1), nullptr);
    EXPECT_EQ(state.find_touch(1)->phase, TouchPhase::began);
    frame();
    EXPECT_EQ(state.find_touch(1)->phase, TouchPhase::ended);
}
