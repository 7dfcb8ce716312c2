/*
 * Checks input requests as they are made, stores them as events and replays them into an
 * InputState over as many frames as their conflicts need. The touch methods judge a request by
 * down_, the state the queue will lead to, not by what the InputState shows now. sample passes
 * events to apply in order and stops at the first one refused, so no event overtakes an earlier
 * one.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>

namespace fh {

namespace {
std::string touch_label(int id) { return "touch " + std::to_string(id); }
}  // namespace

std::string ScriptedInput::key_down(std::string_view name) {
    auto k = key_from_name(name);
    if (!k) return "unknown key \"" + std::string(name) + "\"";
    // A fresh Event already has the kind key_down, so only the key is filled in.
    Event e;
    e.key = *k;
    queue_.push_back(e);
    return "";
}

std::string ScriptedInput::key_up(std::string_view name) {
    auto k = key_from_name(name);
    if (!k) return "unknown key \"" + std::string(name) + "\"";
    Event e;
    e.kind = Kind::key_up;
    e.key = *k;
    queue_.push_back(e);
    return "";
}

std::string ScriptedInput::set_axis(std::string_view name, float value) {
    auto a = axis_from_name(name);
    if (!a)
        return "unknown axis \"" + std::string(name) +
               "\" (Mouse X, Mouse Y, Mouse ScrollWheel, Horizontal, Vertical)";
    // Refused here so that the caller hears of it; InputState::set_axis would drop the value
    // silently.
    if (!std::isfinite(value)) return "an axis value must be a finite number";
    Event e;
    e.kind = Kind::axis;
    e.axis = *a;
    e.value = value;
    queue_.push_back(e);
    return "";
}

// down_ changes at queuing time, so a begin, its moves and its end can all be queued before a
// single frame has run.
bool ScriptedInput::projected_down(int id) const { return std::find(down_.begin(), down_.end(), id) != down_.end(); }

std::string ScriptedInput::touch_begin(Vec2 position, int id) {
    // Negative ids are kept out because pointer_touch_ uses -1 for "no touch".
    if (id < 0) return "a touch id is 0 or more";
    if (projected_down(id)) return touch_label(id) + " is already down";
    down_.push_back(id);
    Event e;
    e.kind = Kind::touch_begin;
    e.id = id;
    e.position = position;
    queue_.push_back(e);
    return "";
}

std::string ScriptedInput::touch_move(Vec2 position, int id) {
    if (!projected_down(id)) return touch_label(id) + " is not down";
    Event e;
    e.kind = Kind::touch_move;
    e.id = id;
    e.position = position;
    queue_.push_back(e);
    return "";
}

std::string ScriptedInput::touch_end(Vec2 position, int id) {
    if (!projected_down(id)) return touch_label(id) + " is not down";
    // The id is free again at once, so a new begin may be queued right behind this end; apply
    // holds that begin back until the ended touch has left the state.
    std::erase(down_, id);
    Event e;
    e.kind = Kind::touch_end;
    e.id = id;
    e.position = position;
    queue_.push_back(e);
    return "";
}

void ScriptedInput::pointer(PointerChange change, Vec2 position) {
    // Takes effect on queuing, so touches still waiting in the queue no longer take the pointer. A
    // touch already driving it goes on doing so until its end.
    own_pointer_ = true;
    Event e;
    e.kind = change == PointerChange::down ? Kind::pointer_down : change == PointerChange::up ? Kind::pointer_up : Kind::pointer_move;
    e.position = position;
    queue_.push_back(e);
}

bool ScriptedInput::apply(const Event& e, InputState& state) {
    switch (e.kind) {
        case Kind::key_down:
        case Kind::key_up:
            // A down of a key that is already held sets no mark, so it is used up without costing
            // a frame.
            if (state.key_changed(e.key)) return false;
            if (e.kind == Kind::key_down)
                state.press_key(e.key);
            else
                state.release_key(e.key);
            return true;
        case Kind::axis:
            if (state.axis_changed(e.axis)) return false;
            state.set_axis(e.axis, e.value);
            return true;
        case Kind::touch_begin: {
            bool others_down = std::any_of(state.touches().begin(), state.touches().end(),
                                           [](const Touch& t) { return t.phase != TouchPhase::ended; });
            bool drives_pointer = !own_pointer_ && pointer_touch_ < 0 && !others_down;
            // If touch 0 drove the pointer and ended this frame, a queued begin of touch 1 would
            // take the pointer over, but the release is already marked. It waits a frame, so the
            // release and the new press are seen separately.
            if (state.find_touch(e.id) || (drives_pointer && state.pointer_changed())) return false;
            state.touch_began(e.id, e.position);
            if (drives_pointer) {
                pointer_touch_ = e.id;
                state.pointer_down(e.position);
            }
            return true;
        }
        case Kind::touch_move:
            // A begin counts as a change too, so a move queued right after it is applied in the
            // next frame.
            if (state.touch_changed(e.id)) return false;
            state.touch_moved(e.id, e.position);
            if (e.id == pointer_touch_) state.pointer_move(e.position);
            return true;
        case Kind::touch_end:
            if (state.touch_changed(e.id)) return false;
            state.touch_ended(e.id, e.position);
            if (e.id == pointer_touch_) {
                pointer_touch_ = -1;
                state.pointer_up(e.position);
            }
            return true;
        case Kind::pointer_down:
        case Kind::pointer_up:
            if (state.pointer_changed()) return false;
            if (e.kind == Kind::pointer_down) state.pointer_down(e.position);
            else state.pointer_up(e.position);
            return true;
        case Kind::pointer_move:
            // Pointer moves don't wait: several in one frame collapse into the last position.
            state.pointer_move(e.position);
            return true;
    }
    return true;
}

void ScriptedInput::sample(InputState& state) {
    while (next_ < queue_.size() && apply(queue_[next_], state)) ++next_;
    // Applied events stay in the vector until the whole queue is done, which avoids erasing from
    // the front. next_ must go back to 0 together with the clear: left at 5 over an empty queue,
    // it would make the unsigned subtraction in pending() wrap around.
    if (next_ == queue_.size()) {
        queue_.clear();
        next_ = 0;
    }
}

}  // namespace fh
