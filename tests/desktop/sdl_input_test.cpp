// The window's devices as the game sees them, from SDL events made by hand: fingers on a
// touch screen are touches of their own beside the mouse's first touch, and SDL's mouse
// copies of those fingers do not press twice.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "app/commands/InputCommands.h"
#include "app/desktop/SdlInput.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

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

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    return e;
}

// Everything a script can read of a frame's input, as text, so two states compare at once.
std::string describe(const InputState& s) {
    std::ostringstream o;
    for (int i = 0; i < key_count; ++i) {
        const Key k = static_cast<Key>(i);
        if (s.key_held(k) || s.key_pressed(k) || s.key_released(k))
            o << key_name(k) << ':' << s.key_held(k) << s.key_pressed(k) << s.key_released(k) << ' ';
    }
    for (int i = 0; i < axis_count; ++i) o << axis_name(static_cast<Axis>(i)) << '=' << s.axis(static_cast<Axis>(i)) << ' ';
    for (const Touch& t : s.touches())
        o << "touch" << t.id << '@' << t.position.x << ',' << t.position.y << " d" << t.delta.x << ','
          << t.delta.y << ' ' << touch_phase_name(t.phase) << ' ';
    o << "pointer " << s.pointer_held() << s.pointer_pressed() << s.pointer_released() << '@' << s.pointer_position().x
      << ',' << s.pointer_position().y;
    for (Vec2 d : s.pointer_downs()) o << " down@" << d.x << ',' << d.y;
    return o.str();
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

TEST(SdlInputRecording, TheLinesOfEachFrameGiveAReplayTheSameInput) {
    // The window's devices, frame by frame; each frame's state written as lines, run through
    // a console into scripted input, must read the same as the devices' own.
    SdlInput devices;
    devices.set_window_size(1000, 500);
    InputState window, replay;
    SessionOptions so;
    so.memory_prefs = true;
    Session session(so);
    std::ostringstream answers;
    Console console(session.world(), session.prefs(), answers);
    add_input_commands(console, session.input());
    ScriptedInput* scripted = session.input().source()->scripted_part();
    ASSERT_NE(scripted, nullptr);
    InputLines lines;

    const std::vector<std::vector<SDL_Event>> frames = {
        {mouse(SDL_MOUSEMOTION, 100, 400)},
        {mouse(SDL_MOUSEBUTTONDOWN, 200, 400), key(SDL_KEYDOWN, SDLK_w)},
        {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), mouse(SDL_MOUSEMOTION, 260, 380)},  // a finger leaves the pointer alone
        {finger(SDL_FINGERMOTION, 7, 0.6f, 0.4f), finger(SDL_FINGERMOTION, 7, 0.7f, 0.4f), key(SDL_KEYUP, SDLK_w),
         key(SDL_KEYDOWN, SDLK_LSHIFT), wheel(2)},
        {mouse(SDL_MOUSEBUTTONUP, 270, 380), finger(SDL_FINGERUP, 7, 0.7f, 0.4f), key(SDL_KEYDOWN, SDLK_d)},
        {},
        {mouse(SDL_MOUSEBUTTONDOWN, 10, 10), mouse(SDL_MOUSEBUTTONUP, 10, 10)},  // a click within one frame
        {},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        for (const SDL_Event& e : frames[f]) devices.handle(e, false);
        window.begin_frame();
        devices.sample(window);
        std::vector<std::string> written;
        lines.add(window, written);
        for (const std::string& l : written) {
            EXPECT_TRUE(replay_command_allowed(l)) << l;
            EXPECT_TRUE(console.run_line(l)) << l << ": " << answers.str();
        }
        replay.begin_frame();
        scripted->sample(replay);
        EXPECT_EQ(describe(replay), describe(window)) << "frame " << f + 1;
    }
}
