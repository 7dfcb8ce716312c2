/*
 * Drives the camera's field of view, its distance behind the pivot and the settling of kicks, all
 * once a frame. Sights tells whether the player is zoomed, and the weapon in hand gives the zoomed
 * field of view. on_start() must run first, because it records the eye position that every later
 * offset is built on.
 */
#include "shooter/CameraRig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "shooter/Sights.h"
#include "shooter/Weapon.h"

namespace fh {

const TypeInfo& CameraRig::static_type() {
    return define_type<CameraRig>("CameraRig", [](auto& t) {
        t.template base<Script>();
        t.field("third_person", &CameraRig::third_person);
        t.field("zoom_distance", &CameraRig::zoom_distance);
        t.field("far_distance", &CameraRig::far_distance);
        t.field("current_distance", &CameraRig::current_distance);
        t.field("weapon_root", &CameraRig::weapon_root);
        t.field("normal_fov", &CameraRig::normal_fov);
        t.field("zoom_fov_speed", &CameraRig::zoom_fov_speed);
        t.field("distance_speed", &CameraRig::distance_speed);
        t.field("kick_recovery", &CameraRig::kick_recovery);
    });
}

Camera* CameraRig::camera() const { return object().get_component<Camera>(); }

void CameraRig::on_start() {
    sights_ = object().get_component_in_parent<Sights>();
    eye_offset_ = transform().local_position();
    Camera* cam = camera();
    if (!cam) log_line("CameraRig on " + object().path() + ": no camera on this object");
    // An authored value wins; otherwise the camera's own field of view becomes the one to return
    // to after zooming.
    if (cam && normal_fov <= 0) normal_fov = cam->field_of_view;
    started_ = true;
}

// Third person keeps the normal field of view even when zoomed; there the zoom shows as a shorter
// distance.
float CameraRig::target_fov() const {
    const Weapon* w = Weapon::in_hand.get();
    const bool zoomed = sights_ && sights_->player_zoomed();
    if (zoomed && w && w->can_zoom && w->zoom_fov > 0 && !third_person) return w->zoom_fov;
    return normal_fov;
}

namespace {
// Moves by at most step and stops exactly at the target. At 150 degrees per second and a 0.02 s
// frame, a field of view of 60 heading for 30 goes to 57.
float toward(float from, float to, float step) {
    if (from < to) return std::min(to, from + step);
    return std::max(to, from - step);
}
}  // namespace

void CameraRig::on_frame() {
    const float dt = clock().delta();
    if (Camera* cam = camera(); cam && normal_fov > 0)
        cam->field_of_view = toward(cam->field_of_view, target_fov(), zoom_fov_speed * dt);

    const bool zoomed = sights_ && sights_->player_zoomed();
    // The part beyond zoom_distance. With zoom_distance 1 and far_distance 2.5 it heads for 1.5,
    // putting the camera 2.5 m back; zoomed it heads for 0, leaving 1 m.
    const float want = third_person && !zoomed ? std::max(0.0f, far_distance - zoom_distance) : 0.0f;
    current_distance = toward(current_distance, want, distance_speed * dt);
    const float back = third_person ? zoom_distance + current_distance : 0.0f;
    transform().set_local_position(eye_offset_ + Vec3{0, 0, -back});

    // A kick to the camera fades back to straight ahead.
    const Quat r = transform().local_rotation();
    // Each frame removes a share of what is left, so the kick fades fast and then slowly: a
    // recovery of 6 at 0.02 s takes 12%. The cap at 1 keeps a long frame from turning past
    // straight ahead.
    if (!(r == Quat::identity()))
        transform().set_local_rotation(Quat::slerp(r, Quat::identity(), std::min(1.0f, kick_recovery * dt)));
}

}  // namespace fh
