/*
 * Holds a camera on an orbit described by yaw, pitch and distance, which the input axes change and
 * the settings limit. After each frame DoMouseOrbit updates the wanted values, blends the actual
 * distance and rotation towards them, and places the camera last, from the blended rotation, so
 * that position and view direction agree. InitializeMouseOrbit fills the same state from the
 * object's present pose; without that call the orbit starts from the field values.
 */
#include "game/scenery/CameraMove.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace fh {

const TypeInfo& CameraMove::static_type() {
    return define_type<CameraMove>("CameraMove", [](auto& t) {
        t.template base<Script>();
        t.field("target", &CameraMove::target);
        // The dotted names reach into the nested settings through two member pointers, so each
        // setting can be authored on its own.
        t.field("orbitSettings.distance", &CameraMove::orbitSettings, &OrbitSettings::distance);
        t.field("orbitSettings.horizontalSpeed", &CameraMove::orbitSettings, &OrbitSettings::horizontalSpeed);
        t.field("orbitSettings.verticalSpeed", &CameraMove::orbitSettings, &OrbitSettings::verticalSpeed);
        t.field("orbitSettings.distanceSpeed", &CameraMove::orbitSettings, &OrbitSettings::distanceSpeed);
        t.field("orbitSettings.minVerticalAngle", &CameraMove::orbitSettings, &OrbitSettings::minVerticalAngle);
        t.field("orbitSettings.maxVerticalAngle", &CameraMove::orbitSettings, &OrbitSettings::maxVerticalAngle);
        t.field("orbitSettings.minDistance", &CameraMove::orbitSettings, &OrbitSettings::minDistance);
        t.field("orbitSettings.maxDistance", &CameraMove::orbitSettings, &OrbitSettings::maxDistance);
        t.field("orbitSettings.orbitDamping", &CameraMove::orbitSettings, &OrbitSettings::orbitDamping);
        t.field("orbitSettings.distanceDamping", &CameraMove::orbitSettings, &OrbitSettings::distanceDamping);
        t.field("m_orbitX", &CameraMove::m_orbitX);
        t.field("m_orbitY", &CameraMove::m_orbitY);
        t.field("m_orbitDistance", &CameraMove::m_orbitDistance);
        t.op("DoMouseOrbit", &CameraMove::DoMouseOrbit);
        t.op("InitializeMouseOrbit", &CameraMove::InitializeMouseOrbit);
    });
}

void CameraMove::on_enable() { m_transform = &transform(); }

void CameraMove::DoMouseOrbit() {
    SceneObject* t = target.get();
    if (!t) return;
    // Covers a call that comes before on_enable has run.
    if (!m_transform) m_transform = &transform();
    const InputSystem* input = world().find_system<InputSystem>();
    // Without an input system each axis reads 0, so the camera still follows its target and
    // finishes its blends.
    auto axis = [&](const char* name) { return input ? input->axis(name) : 0.0f; };
    OrbitSettings& s = orbitSettings;

    // 1. Turn and tilt by the pointer.
    m_orbitX += axis("Mouse X") * s.horizontalSpeed;
    // Subtracted, so a positive "Mouse Y" lowers the pitch: with speed 2, an axis value of 3 takes
    // 20 degrees to 14.
    m_orbitY -= axis("Mouse Y") * s.verticalSpeed;
    // 2. The wheel changes the wanted distance itself.
    s.distance -= axis("Mouse ScrollWheel") * s.distanceSpeed;
    // 3. Limits; the lower one first, so limits authored the wrong way round give the lower.
    m_orbitY = std::max(s.minVerticalAngle, std::min(m_orbitY, s.maxVerticalAngle));
    // Nested min and max stay defined when the limits are crossed, where std::clamp would not be.
    s.distance = std::max(s.minDistance, std::min(s.distance, s.maxDistance));
    // 4. Distance blend.
    m_orbitDistance += (s.distance - m_orbitDistance) * std::clamp(s.distanceDamping, 0.0f, 1.0f);
    // 5. Rotation blend.
    const Quat wanted = Quat::euler({m_orbitY, m_orbitX, 0});
    // The doubled factor reaches its cap early: orbitDamping 0.1 covers a fifth of the remaining
    // turn per call, and 0.5 or more covers all of it.
    const Quat rotation = Quat::slerp(m_transform->rotation(), wanted, std::clamp(2 * s.orbitDamping, 0.0f, 1.0f));
    m_transform->set_rotation(rotation);
    // 6. A quarter metre above the line of sight, behind the target.
    m_transform->set_position(t->transform().position() + rotation * Vec3{0, 0.25f, -m_orbitDistance});
}

void CameraMove::InitializeMouseOrbit() {
    if (!m_transform) m_transform = &transform();
    // Sets the actual distance at once, so there is no blend in from the old one.
    m_orbitDistance = orbitSettings.distance;
    const Vec3 angles = m_transform->euler_angles();
    // Yaw has no limits to be clamped against, so its range can stay as read.
    m_orbitX = angles.y;
    // Angles read back lie in [0, 360): a camera tilted up (350) would clamp to the top limit.
    m_orbitY = angles.x > 180 ? angles.x - 360 : angles.x;
}

}  // namespace fh
