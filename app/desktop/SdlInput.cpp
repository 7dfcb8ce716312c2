/*
 * Turns SDL's window events into input state in two steps. handle runs for each SDL event: it
 * queues key, pointer and finger events in order, and adds mouse motion, wheel and pinch into
 * running sums. sample then plays the queue into the InputState, carries over what must wait for
 * the next call, writes the sums as axes and clears them. Touch ids come from a small table of
 * finger slots, shared between the events of one touch, while the pointer_down_ flag pairs mouse
 * presses with releases.
 */
#include "app/desktop/SdlInput.h"

#include "engine/input/InputState.h"

namespace fh {

namespace {
// Mouse axes are small numbers a frame; raw pixels would spin the view.
constexpr float mouse_axis_per_pixel = 0.1f;
}  // namespace

std::optional<Key> key_from_sdl(SDL_Keycode code) {
    // SDL gives an empty string, not null, for a key without a name, so both are checked.
    const char* name = SDL_GetKeyName(code);
    if (!name || !*name) return std::nullopt;
    return key_from_name(name);
}

int SdlInput::finger_touch(SDL_FingerID finger, bool claim) {
    // Looks through every slot before claiming one, so a finger already followed keeps its id.
    // Slot i is touch i + 1, because touch 0 is the mouse; ids run from 1 to 9.
    for (int i = 0; i < max_fingers; ++i)
        if (finger_used_[i] && fingers_[i] == finger) return i + 1;
    if (!claim) return -1;
    for (int i = 0; i < max_fingers; ++i)
        if (!finger_used_[i]) {
            finger_used_[i] = true;
            fingers_[i] = finger;
            return i + 1;
        }
    return -1;  // more fingers than we follow
}

void SdlInput::handle(const SDL_Event& e, bool over_interface) {
    // SDL repeats touches as mouse events; the fingers come through on their own.
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.which == SDL_TOUCH_MOUSEID) return;
    if (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID) return;
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int id = finger_touch(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        // SDL gives finger positions as fractions of the window with y downwards. In a 1280 by 720
        // window, (0.25, 0.25) becomes (320, 540) from the bottom left.
        const Vec2 at{e.tfinger.x * static_cast<float>(window_width_), (1 - e.tfinger.y) * static_cast<float>(window_height_)};
        const Event::Kind kind = e.type == SDL_FINGERDOWN ? Event::finger_down
                                 : e.type == SDL_FINGERUP ? Event::finger_up
                                                          : Event::finger_move;
        events_.push_back({kind, Key::a, at, id});
        // The slot is freed only after the event has taken its id. A finger that lands before the
        // next sample may get the same id, so the queue has to stay in order.
        if (e.type == SDL_FINGERUP) finger_used_[id - 1] = false;
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Repeats of a held key are not new presses.
        if (e.key.repeat) break;
        if (auto k = key_from_sdl(e.key.keysym.sym))
            events_.push_back({e.type == SDL_KEYDOWN ? Event::key_down : Event::key_up, *k, {}});
        break;
    case SDL_MOUSEMOTION:
        // Summed, since several motions can arrive between two samples: 4 and then 6 pixels to the
        // right make 1.0.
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
        // Unlike the press, a release is queued even over the interface, so a drag that ends there
        // still lets go. sample drops it if no press came before.
        if (e.button.button == SDL_BUTTON_LEFT)
            events_.push_back({Event::pointer_up, Key::a, to_screen(e.button.x, e.button.y)});
        break;
    default:
        break;
    }
}

void SdlInput::update_axes(InputState& state) const {
    auto held = [&](Key a, Key b) { return state.key_held(a) || state.key_held(b); };
    // Opposite keys cancel out: left and right held together give 0.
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
        // Once one event waits, all after it wait too, so order is kept. For down, up, down of one
        // key, the first call presses, the next releases and the third presses again.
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
            // A second press while the pointer is down is dropped; a press after a release in the
            // same frame waits.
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
        case Event::finger_down:
            if (!state.touch_began(ev.touch, ev.position)) later.push_back(ev);
            break;
        case Event::finger_move:  // moves within one frame add up
            if (!state.touch_moved(ev.touch, ev.position)) later.push_back(ev);
            break;
        case Event::finger_up:
            if (state.touch_changed(ev.touch) || !state.touch_ended(ev.touch, ev.position)) later.push_back(ev);
            break;
        }
    }
    // The waiting events become the head of the queue, ahead of whatever handle adds before the
    // next call.
    events_ = std::move(later);
    if (mouse_dx_ != 0) state.set_axis(Axis::mouse_x, mouse_dx_);
    if (mouse_dy_ != 0) state.set_axis(Axis::mouse_y, mouse_dy_);
    if (wheel_ != 0) state.set_axis(Axis::mouse_scroll_wheel, wheel_);
    mouse_dx_ = mouse_dy_ = wheel_ = 0;
    // Comes after the events, because it reads which keys are held now.
    update_axes(state);
}

}  // namespace fh
