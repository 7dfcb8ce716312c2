#pragma once
// The window's input source: SDL events gathered between frames and written into the
// input state at the next sampling. Keys by name, WASD and the arrows as Horizontal and
// Vertical, mouse motion as Mouse X/Y, the left mouse button as the pointer and touch 0,
// fingers on a touch screen as touches 1 and up (SDL's own mouse copies of them ignored).

#include <array>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"
#include "engine/input/Keys.h"

namespace fh {

class SdlInput : public InputSource {
public:
    // The window's height in pixels, to turn SDL's top-left positions into bottom-left ones.
    void set_window_size(int w, int h) {
        window_width_ = w;
        window_height_ = h;
    }
    // over_interface: the interface overlay has the mouse, so clicks do not reach the game.
    void handle(const SDL_Event& e, bool over_interface);
    void sample(InputState& state) override;

private:
    struct Event {
        enum Kind { key_down, key_up, pointer_down, pointer_up, pointer_move, finger_down, finger_up, finger_move } kind;
        Key key = Key::a;
        Vec2 position;
        int touch = 0;
    };
    Vec2 to_screen(int x, int y) const { return {static_cast<float>(x), static_cast<float>(window_height_ - y)}; }
    void update_axes(InputState& state) const;

    int finger_touch(SDL_FingerID finger, bool claim);  // the touch id of a finger; -1 when none

    int window_width_ = 1280, window_height_ = 720;
    static constexpr int max_fingers = 9;
    std::array<SDL_FingerID, max_fingers> fingers_{};
    std::array<bool, max_fingers> finger_used_{};
    std::vector<Event> events_;
    float mouse_dx_ = 0, mouse_dy_ = 0, wheel_ = 0;
    bool pointer_down_ = false;
};

// Our key for an SDL key, through its name ("Left Shift", "Return", "A"); empty when we have none.
std::optional<Key> key_from_sdl(SDL_Keycode code);

}  // namespace fh
