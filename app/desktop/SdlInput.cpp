#include "app/desktop/SdlInput.h"

#include "engine/input/InputState.h"

namespace fh {

namespace {
// Mouse axes are small numbers a frame; raw pixels would spin the view.
constexpr float mouse_axis_per_pixel = 0.1f;
}  // namespace

std::optional<Key> key_from_sdl(SDL_Keycode code) {
    const char* name = SDL_GetKeyName(code);
    if (!name || !*name) return std::nullopt;
    return key_from_name(name);
}

void SdlInput::handle(const SDL_Event& e, bool over_interface) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        if (auto k = key_from_sdl(e.key.keysym.sym))
            events_.push_back({e.type == SDL_KEYDOWN ? Event::key_down : Event::key_up, *k, {}});
        break;
    case SDL_MOUSEMOTION:
        mouse_dx_ += static_cast<float>(e.motion.xrel) * mouse_axis_per_pixel;
        mouse_dy_ -= static_cast<float>(e.motion.yrel) * mouse_axis_per_pixel;  // up is positive
        events_.push_back({Event::pointer_move, Key::a, to_screen(e.motion.x, e.motion.y)});
        break;
    case SDL_MOUSEWHEEL:
        wheel_ += static_cast<float>(e.wheel.y);
        break;
    case SDL_MULTIGESTURE:
        // A pinch is the wheel on a phone: fingers a tenth of the screen further apart, one notch.
        wheel_ += e.mgesture.dDist * 10;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !over_interface)
            events_.push_back({Event::pointer_down, Key::a, to_screen(e.button.x, e.button.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            events_.push_back({Event::pointer_up, Key::a, to_screen(e.button.x, e.button.y)});
        break;
    default:
        break;
    }
}

void SdlInput::update_axes(InputState& state) const {
    auto held = [&](Key a, Key b) { return state.key_held(a) || state.key_held(b); };
    const float h = (held(Key::d, Key::right) ? 1.0f : 0.0f) - (held(Key::a, Key::left) ? 1.0f : 0.0f);
    const float v = (held(Key::w, Key::up) ? 1.0f : 0.0f) - (held(Key::s, Key::down) ? 1.0f : 0.0f);
    if (state.axis(Axis::horizontal) != h) state.set_axis(Axis::horizontal, h);
    if (state.axis(Axis::vertical) != v) state.set_axis(Axis::vertical, v);
}

void SdlInput::sample(InputState& state) {
    // A key that goes down and up between two frames still shows its press; the release
    // waits for the next frame so the press is not lost.
    std::vector<Event> later;
    for (const Event& ev : events_) {
        if (!later.empty()) {
            later.push_back(ev);
            continue;
        }
        switch (ev.kind) {
        case Event::key_down:
            if (state.key_changed(ev.key)) later.push_back(ev);
            else state.press_key(ev.key);
            break;
        case Event::key_up:
            if (state.key_changed(ev.key)) later.push_back(ev);
            else state.release_key(ev.key);
            break;
        case Event::pointer_down:
            if (pointer_down_ || state.pointer_changed()) {
                if (!pointer_down_) later.push_back(ev);
                break;
            }
            pointer_down_ = true;
            state.pointer_down(ev.position);
            state.touch_began(0, ev.position);
            break;
        case Event::pointer_up:
            if (!pointer_down_) break;
            if (state.pointer_changed()) {
                later.push_back(ev);
                break;
            }
            pointer_down_ = false;
            state.pointer_up(ev.position);
            state.touch_ended(0, ev.position);
            break;
        case Event::pointer_move:
            state.pointer_move(ev.position);
            if (pointer_down_) state.touch_moved(0, ev.position);
            break;
        }
    }
    events_ = std::move(later);
    if (mouse_dx_ != 0) state.set_axis(Axis::mouse_x, mouse_dx_);
    if (mouse_dy_ != 0) state.set_axis(Axis::mouse_y, mouse_dy_);
    if (wheel_ != 0) state.set_axis(Axis::mouse_scroll_wheel, wheel_);
    mouse_dx_ = mouse_dy_ = wheel_ = 0;
    update_axes(state);
}

}  // namespace fh
