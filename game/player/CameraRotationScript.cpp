#include "game/player/CameraRotationScript.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& CameraRotationScript::static_type() {
    return define_type<CameraRotationScript>("CameraRotationScript", [](auto& t) {
        t.template base<Script>();
        t.field("target", &CameraRotationScript::target);
        t.field("distance", &CameraRotationScript::distance);
        t.field("xSpeed", &CameraRotationScript::xSpeed);
        t.field("ySpeed", &CameraRotationScript::ySpeed);
        t.field("yMinLimit", &CameraRotationScript::yMinLimit);
        t.field("yMaxLimit", &CameraRotationScript::yMaxLimit);
        t.field("x", &CameraRotationScript::x);
        t.field("y", &CameraRotationScript::y);
        t.field("selfTurn", &CameraRotationScript::selfTurn);
        t.field("selfTurnTime", &CameraRotationScript::selfTurnTime);
    });
}

void CameraRotationScript::on_start() {
    Vec3 angles = transform().euler_angles();
    x = angles.y;
    // Angles read back lie in [0, 360): a camera authored looking slightly up (pitch
    // 350) would otherwise clamp to the lower limit's opposite end and snap to 80.
    y = angles.x > 180 ? angles.x - 360 : angles.x;
}

void CameraRotationScript::on_after_frame() {
    SceneObject* t = target.get();
    if (!t) return;
    const float dt = clock().delta();
    if (selfTurn) x += xSpeed * 0.5f * dt;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    Quat rotation = Quat::euler({y, x, 0});
    Vec3 position = rotation * Vec3{0, 0, -distance} + t->transform().position();
    transform().set_rotation(rotation);
    transform().set_position(position);
    if (selfTurnTime <= 1) {
        selfTurnTime += dt;
        if (selfTurnTime >= 1) selfTurn = true;
    }
}

float CameraRotationScript::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    // Lower limit first, so limits authored the wrong way round give min, not undefined results.
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

}  // namespace fh
