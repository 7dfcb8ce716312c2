/*
 * Scales the turn by frame time, so the rate holds at any frame rate: speed 10 over 0.02 s turns
 * 0.2 degrees.
 */
#include "game/scenery/Rotate.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& Rotate::static_type() {
    return define_type<Rotate>("Rotate", [](auto& t) {
        t.template base<Script>();
        t.field("speed", &Rotate::speed);
    });
}

void Rotate::on_frame() { transform().rotate(Vec3::up(), speed * clock().delta()); }

}  // namespace fh
