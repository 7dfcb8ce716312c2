/*
 * Turns the object about the up axis by speed times frame time: speed 25 over 0.04 s gives 1
 * degree.
 */
#include "game/scenery/StandRotate.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& rotate::static_type() {
    return define_type<rotate>("rotate", [](auto& t) {
        t.template base<Script>();
        t.field("speed", &rotate::speed);
    });
}

void rotate::on_frame() { transform().rotate(Vec3::up(), speed * clock().delta()); }

}  // namespace fh
