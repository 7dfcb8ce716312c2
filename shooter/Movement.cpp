/*
 * Moves the player in two stages: on_frame() reads the controls, decides on sprinting and eases
 * the eye height, and on_physics_step() uses that state to move the body. A physics step first
 * moves flat with sliding along walls, then falls or snaps to the ground, and last writes the
 * position and velocity. Walls and ground are found by raycasts against ground_mask, and
 * min_ground_normal_y separates the two.
 */
#include "shooter/Movement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "shooter/PlayerInput.h"
#include "shooter/Sights.h"

namespace fh {

const TypeInfo& Movement::static_type() {
    return define_type<Movement>("Movement", [](auto& t) {
        t.template base<Script>();
        t.field("walk_speed", &Movement::walk_speed);
        t.field("run_speed", &Movement::run_speed);
        t.field("back_factor", &Movement::back_factor);
        t.field("prone_factor", &Movement::prone_factor);
        t.field("gravity", &Movement::gravity);
        t.field("step_height", &Movement::step_height);
        t.field("radius", &Movement::radius);
        t.field("height", &Movement::height);
        t.field("eye_height", &Movement::eye_height);
        t.field("prone_eye_height", &Movement::prone_eye_height);
        t.field("min_ground_normal_y", &Movement::min_ground_normal_y);
        t.field("ground_mask", &Movement::ground_mask);
        t.field("eye", &Movement::eye);
        t.field("footstep_sound", &Movement::footstep_sound);
        t.field("stride", &Movement::stride);
        t.field("footstep_volume", &Movement::footstep_volume);
        t.field("speed_multiplier", &Movement::speed_multiplier);
        t.field("cancel_sprint", &Movement::cancel_sprint);
        t.field("side_input", &Movement::side_input);
        t.field("forward_input", &Movement::forward_input);
        t.field("prone", &Movement::prone);
        t.field("weapon_hidden", &Movement::weapon_hidden);
        t.field("holding_object", &Movement::holding_object);
        t.field("can_run", &Movement::can_run);
        t.field("last_sprint_stop", &Movement::last_sprint_stop);
        t.field("player_height_mod", &Movement::player_height_mod);
        t.field("holding_breath", &Movement::holding_breath);
        t.field("drowning", &Movement::drowning);
        t.field("grounded", &Movement::grounded);
        t.field("sprinting", &Movement::sprinting);
    });
}

void Movement::on_start() {
    input_ = object().get_component<PlayerInput>();
    sights_ = object().get_component<Sights>();
    // Without an authored eye the first child is taken, so the order of children matters then.
    if (!eye && transform().child_count() > 0) eye = &transform().child(0)->object();
}

// Controls are read once a frame; the physics steps use them.
void Movement::on_frame() {
    if (input_) {
        const Vec2 m = input_->move();
        side_input = m.x;
        forward_input = m.y;
        if (input_->prone_pressed()) prone = !prone;
        // A sprint cancelled elsewhere stays cancelled while the run key is held; letting go
        // allows the next one.
        if (!input_->run_held()) cancel_sprint = false;
    }
    const bool zoomed = sights_ && sights_->player_zoomed();
    can_run = input_ && input_->run_held() && !cancel_sprint && !prone && !zoomed && !holding_object;
    const bool was = sprinting;
    // can_run only says that running is allowed. Sprinting also needs forward input, so moving
    // sideways or back stays at walking speed.
    sprinting = can_run && forward_input > 0;
    // Written only on the frame in which a sprint ends, so it holds the time of the latest stop.
    if (was && !sprinting) last_sprint_stop = static_cast<float>(clock().now());

    if (SceneObject* e = eye.get()) {
        Vec3 p = e->transform().local_position();
        const float want = (prone ? prone_eye_height : eye_height) + player_height_mod;
        // Closes a share of the gap each frame, 20% at 0.02 s, so going prone looks smooth. The
        // cap at 1 prevents overshoot on long frames.
        p.y += (want - p.y) * std::min(1.0f, 10 * clock().delta());
        e->transform().set_local_position(p);
    }
}

// Moves along the ground plane, stopping at walls and sliding along them.
Vec3 Movement::move_flat(Vec3 from, Vec3 move) const {
    // Returns the reachable position and leaves the transform alone; the caller sets the height
    // afterwards.
    const auto* physics = world().find_system<PhysicsSystem>();
    const auto mask = static_cast<std::uint32_t>(ground_mask);
    // The first try may stop at a wall and turn the rest into a slide, and the second carries out
    // that slide. What a second wall blocks is dropped, so a corner stops the player.
    for (int tries = 0; tries < 2; ++tries) {
        const float len = move.length();
        if (len < 1e-6f) return from;
        const Vec3 dir = move / len;
        std::optional<RaycastHit> wall;
        // Knee and chest height: low kerbs are steps, not walls.
        for (float h : {step_height + 0.05f, height * 0.6f}) {
            // The extra 2 * radius sees walls before the body touches them. On a slanted approach
            // the needed margin is radius / facing, which this covers down to a facing of 0.5, or
            // 60 degrees from head-on.
            auto hit = physics->raycast(from + Vec3{0, h, 0}, dir, len + 2 * radius, mask);
            // Surfaces flat enough to stand on aren't walls, so slopes stay walkable. Of the two
            // heights the nearer wall counts.
            if (hit && hit->normal.y < min_ground_normal_y && (!wall || hit->distance < wall->distance)) wall = hit;
        }
        if (!wall) return from + move;
        // Keep radius from the wall's plane, however slanted the approach.
        Vec3 n{wall->normal.x, 0, wall->normal.z};
        n = n.normalized();
        const float facing = -dot(dir, n);
        // distance * facing is the straight distance to the wall's plane. With distance 1, facing
        // 0.5 and radius 0.3, travel is (0.5 - 0.3) / 0.5 = 0.4, which ends 0.3 from the plane.
        // When moving along or away from the wall, the full length is allowed.
        const float travel =
            facing > 1e-4f ? std::clamp((wall->distance * facing - radius) / facing, 0.0f, len) : len;
        from = from + dir * travel;
        const Vec3 rest = dir * (len - travel);
        // Removes the part that points into the wall, leaving the slide along it.
        move = rest - n * dot(rest, n);
    }
    return from;
}

void Movement::on_physics_step() {
    const auto* physics = world().find_system<PhysicsSystem>();
    if (!physics) {
        if (!warned_no_physics_) log_line("Movement on " + object().path() + ": no physics system; the player stays put");
        // Keeps the message to one line instead of one per physics step.
        warned_no_physics_ = true;
        return;
    }
    const float dt = clock().fixed_step();
    Vec3 pos = transform().position();
    const Vec3 start = pos;

    // Walk or run in the body's own heading.
    Vec3 fwd = transform().forward();
    // Flattened so that a tilted body doesn't walk into or off the ground.
    fwd.y = 0;
    fwd = fwd.normalized();
    const Vec3 right = cross(Vec3::up(), fwd);
    Vec3 wish = right * side_input + fwd * forward_input;
    // Both axes at 1 give a length of 1.41, which would make diagonals faster. Shorter input is
    // kept, so a half-pushed stick walks slower.
    if (wish.length() > 1) wish = wish.normalized();
    float speed = sprinting ? run_speed : walk_speed;
    // The factors multiply, so crawling backwards is slowed by both.
    if (forward_input < 0) speed *= back_factor;
    if (prone) speed *= prone_factor;
    speed *= speed_multiplier;
    pos = move_flat(pos, wish * (speed * dt));

    // Fall, and stand on whatever is below.
    fall_speed_ += gravity * dt;
    const float drop = fall_speed_ * dt;
    // The ray starts step_height above the feet, which lets the player climb steps up to that
    // height. On the ground it reaches another step_height down, so walking downstairs stays
    // grounded: with step_height 0.4 and a drop of 0.01 it reaches 0.81, against 0.41 in the air.
    const float reach = step_height + drop + (grounded ? step_height : 0.0f);
    auto ground = physics->raycast(pos + Vec3{0, step_height, 0}, Vec3{0, -1, 0}, reach,
                                   static_cast<std::uint32_t>(ground_mask));
    // Ground that is too steep counts as none, so the player keeps falling there and fall_speed_
    // goes on growing.
    if (ground && ground->normal.y >= min_ground_normal_y) {
        pos.y = ground->point.y;
        fall_speed_ = 0;
        grounded = true;
    } else {
        pos.y -= drop;
        grounded = false;
    }
    transform().set_position(pos);
    // Taken from the distance really covered, so walls reduce it and steps add a vertical part.
    velocity = (pos - start) / dt;

    // Footsteps on the ground walked.
    if (grounded && !footstep_sound.empty() && stride > 0) {
        // Counts horizontal distance only. Time in the air adds nothing but keeps what was walked
        // before.
        walked_m_ += Vec3{pos.x - start.x, 0, pos.z - start.z}.length();
        if (walked_m_ >= stride) {
            walked_m_ = 0;
            if (auto* source = object().get_component<AudioSource>()) source->play_once(footstep_sound, footstep_volume);
        }
    }
}

}  // namespace fh
