/*
 * Turns an animal's state into a rotation of one body part, step by step. Enabling registers the
 * part with the world's AnimationSystem, the friend class that can call the private advance().
 * Each advance() picks a gait, from the animator or from the root's speed, eases the swing, bite
 * and fall towards it, and writes them on top of the stored rest rotation. The rest is taken when
 * movement starts and put back when it ends.
 */
#include "engine/media/PoseSwing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "engine/media/AnimationSystem.h"
#include "engine/media/Animator.h"

namespace fh {

const TypeInfo& PoseSwing::static_type() {
    return define_type<PoseSwing>("PoseSwing", [](auto& t) {
        t.template base<Component>();
        t.field("walk_degrees", &PoseSwing::walk_degrees);
        t.field("run_degrees", &PoseSwing::run_degrees);
        t.field("stride_s", &PoseSwing::stride_s);
        t.field("phase", &PoseSwing::phase);
        t.field("bite_degrees", &PoseSwing::bite_degrees);
        t.field("bite_s", &PoseSwing::bite_s);
        t.field("fall_degrees", &PoseSwing::fall_degrees);
        t.field("fall_s", &PoseSwing::fall_s);
    });
}

void PoseSwing::on_enable() {
    system_ = world().find_system<AnimationSystem>();
    if (system_) system_->add(*this);
}

void PoseSwing::on_disable() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

Animator* PoseSwing::find_animator() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* a = t->object().get_component<Animator>()) return a;
    return nullptr;
}

void PoseSwing::advance(float dt) {
    if (!object().active_in_hierarchy()) return;
    // An animal without an animator strides by how fast its root moves.
    Animator* anim = animator_.get();
    // The search up the parents happens once; a miss is remembered too, so an animator added later
    // is not picked up.
    if (!anim && !looked_for_animator_) {
        anim = find_animator();
        animator_ = anim;
        looked_for_animator_ = true;
    }
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    int state = 0;
    bool dead = false, biting = false;
    if (anim) {
        state = anim->get_int("State");
        dead = anim->get_bool("die");
        biting = anim->get_bool("attack") && !dead;
    } else if (dt > 0) {
        const Transform* root = &transform();
        while (root->parent()) root = root->parent();
        const Vec3 at = root->position();
        // The first step has no earlier position to measure from, so it counts as standing still.
        const float speed = had_position_ ? distance(at, last_position_) / dt : 0.0f;
        last_position_ = at;
        had_position_ = true;
        state = speed > run_from_speed ? 2 : speed > walk_from_speed ? 1 : 0;
    }

    // Strides ease in and out rather than snapping between gaits.
    const float target = dead ? 0 : state == 2 ? run_degrees : state == 1 ? walk_degrees : 0;
    // At dt 1/60 a tenth of the gap closes each step; the cap stops long steps from overshooting
    // the target.
    const float ease = std::min(1.0f, dt * 6);
    amplitude_ += (target - amplitude_) * ease;
    const float cadence = state == 2 ? 2.0f : 1.0f;
    // Kept as a fraction of a stride, 0 to 1, so a phase of 0.5 gives the opposite swing.
    if (stride_s > 0) stride_time_ = std::fmod(stride_time_ + dt * cadence / stride_s, 1.0f);
    const float swing = amplitude_ * std::sin(two_pi * (stride_time_ + phase));

    bite_amount_ += ((biting ? 1.0f : 0.0f) - bite_amount_) * ease;
    if (biting && bite_s > 0) bite_time_ = std::fmod(bite_time_ + dt / bite_s, 1.0f);
    // The cosine term runs 0, 1, 0 over one dip: with bite_degrees 30 and full bite_amount_, a
    // bite_time_ of 0.5 pitches by 30.
    const float bite = bite_degrees * bite_amount_ * 0.5f * (1 - std::cos(two_pi * bite_time_));

    fall_time_ = dead ? fall_time_ + dt : 0;
    // A fall_s of 0 puts the part fully over at once. Otherwise, with fall_degrees 80, half the
    // time gives 80 × 0.25 = 20 degrees.
    const float f = fall_s > 0 ? std::min(1.0f, fall_time_ / fall_s) : 1.0f;
    const float fall = dead ? fall_degrees * f * f : 0;  // speeds up as it goes over

    const float pitch = swing + bite;
    const bool moving = std::abs(pitch) > 0.01f || std::abs(fall) > 0.01f;
    if (!moving && !posing_) return;
    if (!posing_) {
        // Captured only on the way into a pose; taking it on every step would add each swing to
        // the last.
        rest_ = transform().local_rotation();
        posing_ = true;
    }
    transform().set_local_rotation(rest_ * Quat::euler({pitch, 0, fall}));
    if (!moving) {
        // Writes the exact rest, without the last sliver of pitch, before letting go of the pose.
        transform().set_local_rotation(rest_);
        posing_ = false;
    }
}

}  // namespace fh
