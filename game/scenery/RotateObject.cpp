/*
 * Moves and turns the object round the world's origin after the frame hooks, at -360 / 15 = -24
 * degrees per second.
 */
#include "game/scenery/RotateObject.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& RotateObject::static_type() {
    return define_type<RotateObject>("RotateObject", [](auto& t) { t.template base<Script>(); });
}

void RotateObject::on_after_frame() {
    transform().rotate_around(Vec3::zero(), Vec3::up(), -360.0f / 15.0f * clock().delta());
}

}  // namespace fh
