/*
 * Keeps yaw and pitch as its own numbers and writes them to the transforms, rather than turning
 * the transforms bit by bit. Each frame the look input is scaled by look_speed, reduced by zoom,
 * passed through the weapon pivot if there is one, and added to the angles. on_start() takes the
 * starting angles from the scene, so the view doesn't jump.
 */
#include "shooter/MouseLook.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "shooter/CameraRig.h"
#include "shooter/PlayerInput.h"
#include "shooter/WeaponPivot.h"

namespace fh {

float MouseLook::look_speed = 5.0f;

const TypeInfo& MouseLook::static_type() {
    return define_type<MouseLook>("MouseLook", [](auto& t) {
        t.template base<Script>();
        t.field("deadzone_aiming", &MouseLook::deadzone_aiming);
        t.field("min_pitch", &MouseLook::min_pitch);
        t.field("max_pitch", &MouseLook::max_pitch);
        t.field("body", &MouseLook::body);
        t.field("input", &MouseLook::input);
        t.static_field("look_speed", &MouseLook::look_speed);
    });
}

namespace {
// Brings an angle to the range from -180 up to 180. A pitch read back as 350 becomes -10; without
// this the clamp would turn it into the 85 degree limit.
float signed_degrees(float d) {
    float w = wrap_degrees(d);
    return w >= 180 ? w - 360 : w;
}
}  // namespace

SceneObject* MouseLook::body_object() const {
    if (SceneObject* b = body.get()) return b;
    return object().parent();
}

void MouseLook::on_start() {
    if (!input) input = object().get_component_in_parent<PlayerInput>();
    pivot_ = object().get_component_in_children<WeaponPivot>(true);
    rig_ = object().get_component_in_children<CameraRig>(true);
    SceneObject* b = body_object();
    yaw_ = (b ? b->transform().euler_angles() : transform().euler_angles()).y;
    pitch_ = std::clamp(signed_degrees(transform().local_euler_angles().x), min_pitch, max_pitch);
    started_ = true;
    apply();
}

void MouseLook::on_frame() {
    // Look input counts as an amount per frame and isn't multiplied by the frame time. A clock
    // scale of 0 freezes the view.
    if (!input || clock().scale() <= 0) return;
    Vec2 turn = input->look() * look_speed;
    // With a pivot the frame goes on even without input, so that take_look() is still called.
    if (turn.x == 0 && turn.y == 0 && !pivot_) return;
    // Finer turns through a scope.
    if (rig_) {
        // A field of view of 30 against a normal 60 halves the turn.
        if (const Camera* cam = rig_->camera(); cam && rig_->normal_fov > 0)
            turn = turn * (cam->field_of_view / rig_->normal_fov);
    }
    // The pivot gets the already scaled turn and returns the part left for the view.
    if (pivot_) turn = pivot_->take_look(turn, deadzone_aiming);
    yaw_ = wrap_degrees(yaw_ + turn.x);
    // Upward input is positive while looking up is negative pitch, hence the subtraction.
    pitch_ = std::clamp(pitch_ - turn.y, min_pitch, max_pitch);
    apply();
}

void MouseLook::set_look(float yaw_degrees, float pitch_degrees) {
    yaw_ = wrap_degrees(yaw_degrees);
    pitch_ = std::clamp(signed_degrees(pitch_degrees), min_pitch, max_pitch);
    // Recentres the gun so that no offset from the earlier aim carries over into the new view.
    if (pivot_) pivot_->centre();
    apply();
}

// With a separate body, yaw and pitch go to two objects. Without one, this object must take both,
// or one turn would be lost.
void MouseLook::apply() {
    SceneObject* b = body_object();
    if (b && b != &object()) {
        // Keep the body upright: only its yaw is ours.
        b->transform().set_rotation(Quat::euler({0, yaw_, 0}));
        transform().set_local_rotation(Quat::euler({pitch_, 0, 0}));
    } else {
        transform().set_rotation(Quat::euler({pitch_, yaw_, 0}));
    }
}

}  // namespace fh
