/*
 * Looks up the bot's skills by name and plays one frame of shooting as a person would.
 * human_shooting_frame takes an aim, has turn_towards queue part of the turn to it, and fires once
 * the view is on the spot and the waits are over. The sighted animal, its smoothed speed, the
 * drawn aim error and the times the waits count from stay in members between frames. Each look or
 * walk input goes both to the scripted input and to record().
 */
#include "app/BotSkill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Autoplay.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/wildlife/AttackingAI.h"
#include "shooter/MouseLook.h"
#include "shooter/Weapon.h"

namespace fh {

namespace {

// The rows fill BotSkill by position, so a field put in the middle of the struct shifts the
// numbers after it. The last row takes the struct's defaults.
const BotSkill skills[] = {
    {"novice", 0.9f, 90, 0.5f, 1.0f, 0.3f, 1.0f, 1.5f, 0.8f},
    {"average", 0.55f, 160, 0.25f, 0.5f, 0.15f, 1.0f, 1.0f, 1.5f},
    {"expert", 0.3f, 300, 0.1f, 0.2f, 0.05f, 0.0f, 0.0f, 3.0f},
    {"perfect"},
};

// Brings a difference of angles to the short way round, from -180 to 180: 350 becomes -10 and -190
// becomes 170.
float signed_deg(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// A normal deviate from the bot's own generator (Box-Muller).
float gauss(Random& r) {
    // The floor keeps the logarithm finite when the generator gives 0, which also bounds the
    // deviate to about 5.3 either way.
    const float u = std::max(r.value(), 1e-6f);
    const float v = r.value();
    return std::sqrt(-2 * std::log(u)) * std::cos(6.2831853f * v);
}

std::string text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::optional<BotSkill> bot_skill(const std::string& name) {
    for (const BotSkill& s : skills)
        if (name == s.name) return s;
    return std::nullopt;
}

bool is_perfect(const BotSkill& s) { return s.turn_deg_s <= 0; }

// Whether a straight line from the eye to a point of the zone meets the zone first: what
// the view would meet if it were turned there, asked without turning it.
bool Autoplay::sight_meets(const Collider& zone, Vec3 point) const {
    const auto* physics = world().find_system<PhysicsSystem>();
    Camera* cam = Camera::main(world());
    Weapon* w = Weapon::in_hand.get();
    if (!physics || !cam || !w) return false;
    const Vec3 eye = cam->transform().position();
    const Vec3 d = point - eye;
    const float len = d.length();
    if (len < 1e-3f) return false;
    // The same range and mask as for the shot in human_shooting_frame, so a zone that is out of
    // reach or covered does not count as met.
    auto hit = physics->raycast(eye, d * (1 / len), w->range, static_cast<std::uint32_t>(w->hit_mask));
    return hit && hit->collider == &zone;
}

// Queues this frame's turn towards a direction on the look axes, no faster than the skill.
// True when the view already points there within a tolerance.
bool Autoplay::turn_towards(float yaw, float pitch) {
    MouseLook* look = look_.get();
    if (!look) return false;
    float dy = signed_deg(yaw - look->yaw());
    float dp = signed_deg(pitch - look->pitch());
    const float want = std::sqrt(dy * dy + dp * dp);
    const float most = options_.skill.turn_deg_s * options_.frame_s;
    // Both axes shrink by one factor, which keeps the direction of the turn. At 90 degrees a
    // second and frames of 0.02 s the most is 1.8, so a turn of 3 and 4 degrees, 5 in all, becomes
    // 1.08 and 1.44.
    if (want > most && want > 0) {
        dy *= most / want;
        dp *= most / want;
    }
    const float scale = MouseLook::look_speed > 0 ? MouseLook::look_speed : 1;
    if (std::abs(dy) > 1e-4f) {
        session_.scripted_input().set_axis("Mouse X", dy / scale);
        record("axis Mouse X " + text(dy / scale));
    }
    if (std::abs(dp) > 1e-4f) {
        session_.scripted_input().set_axis("Mouse Y", -dp / scale);
        record("axis Mouse Y " + text(-dp / scale));
    }
    // Judged by the angle before this frame's turn, so a view that was 0.3 degrees or more off has
    // to wait for a later frame.
    return want < 0.3f;
}

void Autoplay::human_shooting_frame() {
    Weapon* w = Weapon::in_hand.get();
    Camera* cam = Camera::main(world());
    if (!w || !cam || w->reloading()) return;
    if (w->rounds_in_clip <= 0) {
        if (w->spare_rounds > 0) click("/Hunt/UI/Controls/Reload");
        return;
    }
    const BotSkill& s = options_.skill;
    const double now = world().clock().now();
    std::optional<Aim> aim = choose_aim();
    if (!aim || !aim->target) {
        // After more than about three seconds without an aim (12 frames of 0.25 s) the bot faces
        // the nearest live target and walks. The key is pressed once and stays down until an aim
        // turns up.
        if (++blocked_frames_ > static_cast<long>(3 / options_.frame_s)) {
            const Target* nearest = nullptr;
            float best = 1e9f;
            for (const Target& t : targets_) {
                SceneObject* o = t.object.get();
                if (t.dead || t.kind == Kind::bystander || !o || !o->active_in_hierarchy()) continue;
                float d = distance(cam->transform().position(), o->transform().position());
                if (d < best) best = d, nearest = &t;
            }
            if (SceneObject* o = nearest ? nearest->object.get() : nullptr) {
                const Vec3 d = o->transform().position() - cam->transform().position();
                turn_towards(std::atan2(d.x, d.z) * rad_to_deg, 0);
                if (!walking_) {
                    session_.scripted_input().key_down("w");
                    record("key w down");
                    walking_ = true;
                }
            }
        }
        return;
    }
    blocked_frames_ = 0;
    stop_walking();

    // A new animal in sight: the reaction time starts, and a first aim error.
    SceneObject* o = aim->target->object.get();
    const Vec3 at = o ? o->transform().position() : Vec3{};
    const float range = distance(cam->transform().position(), aim_point_);
    if (aim->target != sighted_) {
        sighted_ = aim->target;
        sighted_at_ = now;
        still_since_ = now;
        last_position_ = at;
        speed_ = 0;
        error_drawn_ = false;
    }
    // A running mean that takes in a fifth of the new speed each frame: at a steady 5 m/s it goes
    // 1, 1.8, 2.44.
    speed_ = 0.8f * speed_ + 0.2f * distance(at, last_position_) / options_.frame_s;
    last_position_ = at;
    if (!error_drawn_) {
        // For the novice at 50 m and 2 m/s this is 0.5 + 0.5 + 0.6 = 1.6 degrees. The error is
        // held until a shot, since a new one each frame would keep the aim from settling.
        const float sigma = s.error_deg + s.error_deg_per_100m * range / 100 + s.error_deg_per_mps * speed_;
        error_yaw_ = gauss(bot_random_) * sigma;
        error_pitch_ = gauss(bot_random_) * sigma;
        error_drawn_ = true;
    }
    const Vec3 d = aim_point_ - cam->transform().position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    const bool on = turn_towards(std::atan2(d.x, d.z) * rad_to_deg + error_yaw_,
                                 -std::atan2(d.y, flat) * rad_to_deg + error_pitch_);

    if (!on || now - sighted_at_ < s.reaction_s) return;
    if (now < w->last_shot_start + w->fire_interval || now < last_human_shot_ + 1.0 / s.shots_per_s) return;
    // still_since_ restarts at a sighting and at each shot, so fire is held for at most
    // still_wait_s, even if the animal keeps moving.
    if (s.still_wait_s > 0 && speed_ > s.still_below_mps && now - still_since_ < s.still_wait_s) return;
    // What the view meets is where the shot goes: the zone it names is the kill's.
    Target* hit_target = nullptr;
    int hit_kind = 0;
    if (const auto* physics = world().find_system<PhysicsSystem>()) {
        const Transform& view = cam->transform();
        if (auto hit = physics->raycast(view.position(), view.forward(), w->range, static_cast<std::uint32_t>(w->hit_mask)))
            for (Target& t : targets_)
                for (auto& [col, kind] : t.zones)
                    if (col.get() == hit->collider) hit_target = &t, hit_kind = kind;
    }
    if (w->try_fire() == Weapon::FireResult::fired) {
        record("fire");
        last_human_shot_ = now;
        still_since_ = now;
        error_drawn_ = false;  // the next shot is aimed again
        if (hit_target) hit_target->last_zone = hit_kind;
    }
}

}  // namespace fh
