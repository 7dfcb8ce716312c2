#pragma once
// Input played from a queue: tests, the console and the autoplay bot queue key, axis and
// touch changes, and each frame's sampling applies them in order.
//
// A frame takes queued changes until one would change again something this frame
// already changed (the same key, axis or touch, or the pointer); that one and the rest
// wait for the next frame. So "key a down" then "key a up" gives a frame in which "a"
// is pressed and held, then a frame in which it is released; two moves of one touch
// are seen in two frames.
//
// The first touch that goes down while no other is down also drives the pointer: the
// pointer goes down where it begins, follows it and goes up where it ends. Once the
// pointer is given on its own (a window's mouse, played back), touches leave it alone.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace fh {

class ScriptedInput : public InputSource {
public:
    // Each returns "" when queued, or what is wrong (nothing is queued then).
    std::string key_down(std::string_view name);
    std::string key_up(std::string_view name);
    // Mouse axes hold the value for the one frame that samples it.
    std::string set_axis(std::string_view name, float value);
    std::string touch_begin(Vec2 position, int id = 0);
    std::string touch_move(Vec2 position, int id = 0);
    std::string touch_end(Vec2 position, int id = 0);
    enum class PointerChange { down, up, move };
    void pointer(PointerChange change, Vec2 position);

    void sample(InputState& state) override;
    ScriptedInput* scripted_part() override { return this; }
    size_t pending() const { return queue_.size() - next_; }

private:
    enum class Kind { key_down, key_up, axis, touch_begin, touch_move, touch_end, pointer_down, pointer_up, pointer_move };
    struct Event {
        Kind kind = Kind::key_down;
        Key key = Key::a;
        Axis axis = Axis::horizontal;
        float value = 0;
        int id = 0;
        Vec2 position;
    };
    bool apply(const Event& e, InputState& state);  // false: waits for the next frame
    bool projected_down(int id) const;

    std::vector<Event> queue_;
    size_t next_ = 0;               // first event not yet applied
    std::vector<int> down_;         // touch ids down once the queue has been applied
    int pointer_touch_ = -1;        // the touch that drives the pointer, -1 for none
    bool own_pointer_ = false;      // the pointer has its own events: no touch drives it
};

}  // namespace fh
