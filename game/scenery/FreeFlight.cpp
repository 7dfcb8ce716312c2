/*
 * Turns look axes into a yaw and a pitch kept as running totals, rebuilds the local rotation from
 * them each frame, then moves the object along its new forward and right axes. The three derived
 * types add only a registered name of their own.
 */
#include "game/scenery/FreeFlight.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace fh {

const TypeInfo& FreeFlight::static_type() {
    return define_type<FreeFlight>("FreeFlight", [](auto& t) {
        t.template base<Script>();
        t.field("lookSpeed", &FreeFlight::lookSpeed);
        t.field("moveSpeed", &FreeFlight::moveSpeed);
        t.field("rotationX", &FreeFlight::rotationX);
        t.field("rotationY", &FreeFlight::rotationY);
    });
}

const TypeInfo& Fly1Through::static_type() {
    return define_type<Fly1Through>("Fly1Through", [](auto& t) { t.template base<FreeFlight>(); });
}

const TypeInfo& FlyThrough11::static_type() {
    return define_type<FlyThrough11>("FlyThrough11", [](auto& t) { t.template base<FreeFlight>(); });
}

const TypeInfo& FlyThrough2::static_type() {
    return define_type<FlyThrough2>("FlyThrough2", [](auto& t) { t.template base<FreeFlight>(); });
}

void FreeFlight::on_frame() {
    const InputSystem* input = world().find_system<InputSystem>();
    // Without an input system each axis reads 0, so the camera stays put, yet its rotation is
    // still written from the stored angles.
    auto axis = [&](const char* name) { return input ? input->axis(name) : 0.0f; };
    // 1. Look.
    rotationX += axis("Mouse X") * lookSpeed;
    rotationY += axis("Mouse Y") * lookSpeed;
    // The stored total is clamped, not just the result: 85 plus a push of 15 is kept as 90, so
    // looking back down responds at once.
    rotationY = std::clamp(rotationY, -90.0f, 90.0f);
    // 2. Yaw about up, then pitch about the left axis (positive looks up).
    transform().set_local_rotation(Quat::axis_angle(Vec3::up(), rotationX) *
                                   Quat::axis_angle(-Vec3::right(), rotationY));
    // 3. Fly.
    transform().set_position(transform().position() + transform().forward() * moveSpeed * axis("Vertical"));
    // Starts from the position just written, so the two moves add up.
    transform().set_position(transform().position() + transform().right() * moveSpeed * axis("Horizontal"));
}

}  // namespace fh
