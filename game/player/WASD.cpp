/*
 * Reads the keys once a frame, sums their shares into one vector and applies it in a single
 * translation, so opposite keys cancel out.
 */
#include "game/player/WASD.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace fh {

const TypeInfo& WASD::static_type() {
    return define_type<WASD>("WASD", [](auto& t) {
        t.template base<Script>();
        t.field("speed", &WASD::speed);
    });
}

void WASD::on_frame() {
    InputSystem* input = world().find_system<InputSystem>();
    if (!input) {
        if (!warned_no_input_) log("WASD on " + object().path() + ": no input system; the object stays put");
        warned_no_input_ = true;
        return;
    }
    // Scaling by the frame time keeps the pace equal at any frame rate: speed 5 over 0.02 s gives
    // 0.1 m. The sum is not normalised, so D with W covers about 0.14 m.
    const float step = speed * clock().delta();
    Vec3 move;
    if (input->key_held(Key::d)) move.x += step;
    if (input->key_held(Key::a)) move.x -= step;
    if (input->key_held(Key::e)) move.y -= step;
    if (input->key_held(Key::q)) move.y += step;
    if (input->key_held(Key::s)) move.z -= step;
    if (input->key_held(Key::w)) move.z += step;
    if (move.x != 0 || move.y != 0 || move.z != 0) transform().translate(move, Space::own);
}

}  // namespace fh
