#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/AutoplayParts.h"
#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/Level5Dime.h"
#include "game/wildlife/RexMultiShots.h"
#include "shooter/MouseLook.h"
#include "shooter/Weapon.h"

// The perfect shot's aim: which target and zone the objective allows, turning the look
// onto it, and walking when nothing is in reach. A person's aim is in BotSkill.cpp.

namespace fh {

using namespace autoplay;

void Autoplay::shooting_frame() {
    if (!is_perfect(options_.skill)) {
        human_shooting_frame();
        return;
    }
    Weapon* w = Weapon::in_hand.get();
    if (!w || w->reloading()) return;
    if (w->rounds_in_clip <= 0) {
        if (w->spare_rounds > 0) click("/Hunt/UI/Controls/Reload");
        return;
    }
    if (world().clock().now() < w->last_shot_start + w->fire_interval) return;  // not ready: no aiming yet

    std::optional<Aim> aim = choose_aim();
    if (!aim) {
        // Nothing in reach: walk towards the nearest living target after a while.
        if (++blocked_frames_ > static_cast<long>(3 / options_.frame_s)) {
            const Target* nearest = nullptr;
            float best = 1e9f;
            Camera* cam = Camera::main(world());
            for (const Target& t : targets_) {
                SceneObject* o = t.object.get();
                if (t.dead || t.kind == Kind::bystander || !o || !o->active_in_hierarchy() || !cam) continue;
                float d = distance(cam->transform().position(), o->transform().position());
                if (d < best) best = d, nearest = &t;
            }
            walk_towards(nearest);
        }
        return;
    }
    blocked_frames_ = 0;
    stop_walking();
    if (w->try_fire() == Weapon::FireResult::fired) {
        record("fire");
        if (aim->target) aim->target->last_zone = aim->kind;
    }
}

// The shot kinds a dinosaur's kill can count as (bits 1 body, 2 head, 3 lung): the zone
// switchers open the head last, so their kills are head kills; others die in any zone.
int Autoplay::kill_kinds(const Target& t) {
    if (t.kind != Kind::dino) return 0;
    SceneObject* o = t.object.get();
    if (o && (o->get_component<RexMultiShots>() || o->get_component<Level5Dime>())) return 1 << 2;
    int bits = 0;
    for (const auto& zone : t.zones) bits |= 1 << zone.second;
    return bits;
}

// Whether the dinosaurs still alive (all but `without`) can bring the needed shot kinds,
// one kind each, within `budget` more kills.
bool Autoplay::feasible(const int need[4], int budget, const Target* without) const {
    int masks[16];
    int n = 0;
    for (const Target& t : targets_)
        if (&t != without && !t.dead && t.kind == Kind::dino && t.object && n < 16) masks[n++] = kill_kinds(t);
    if (need[1] + need[2] + need[3] > budget) return false;
    // A small matching by search: stages hold a handful of dinosaurs.
    std::function<bool(int, int, int, int)> fit = [&](int used, int body, int head, int lung) {
        if (body == 0 && head == 0 && lung == 0) return true;
        const int kind = body > 0 ? 1 : head > 0 ? 2 : 3;
        for (int i = 0; i < n; ++i) {
            if (used & (1 << i) || !(masks[i] & (1 << kind))) continue;
            if (fit(used | (1 << i), body - (kind == 1), head - (kind == 2), lung - (kind == 3))) return true;
        }
        return false;
    };
    return fit(0, need[1], need[2], need[3]);
}

std::optional<Autoplay::Aim> Autoplay::choose_aim() {
    GameManager* gm = GameManager::instance.get();
    LevelHandler* stage = LevelManager::instance ? LevelManager::instance->ActiveStageHandler() : nullptr;
    Weapon* w = Weapon::in_hand.get();
    Camera* cam = Camera::main(world());
    if (!gm || !stage || !w || !cam) return std::nullopt;
    const Vec3 eye = cam->transform().position();

    // What the objective still needs, and the kills left to bring it.
    const int need[4] = {0, std::max(0, stage->BodyShotKill - gm->BodyShot),
                         std::max(0, stage->HeadShotKill - gm->HeadShot), std::max(0, stage->LungShotKill - gm->LungShot)};
    const int kills = kills_made();
    const int kills_left = gm->TotalAnimal - kills;

    std::vector<Candidate>& order = order_;
    order.clear();
    for (Target& t : targets_) {
        SceneObject* o = t.object.get();
        if (t.dead || t.kind == Kind::bystander || !o || !o->active_in_hierarchy()) continue;
        if (t.kind == Kind::dino && t.dino->health <= 0) continue;  // falling already: another shot would change its kill's zone
        const float d = distance(eye, o->transform().position());
        if (d > w->range) continue;
        float rank = 3 + d / 1000;
        const bool attacker = t.kind == Kind::dino || t.kind == Kind::beast;
        if (attacker && d < 25) rank = d / 1000;
        else if (t.kind == Kind::dino && t.dino->health < t.dino->starthealth) rank = 2 + d / 1000;
        if (t.kind == Kind::dino)
            for (Vec3 c : camps_)
                if (distance(c, o->transform().position()) < 70) rank = std::min(rank, 1 + d / 1000);
        order.push_back({&t, rank, d});
    }
    std::stable_sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });

    int rays = 0;
    auto try_zones = [&](Target& t) -> std::optional<Aim> {
        for (auto [col, kind] : zones_) {
            if (rays >= 16) return std::nullopt;  // enough looking for one frame
            ++rays;
            Aim a{&t, col, kind};
            if (aim_at(a)) return a;
        }
        return std::nullopt;
    };
    auto add = [&](Target& t, int kind) {
        for (auto& [col, k] : t.zones)
            if (k == kind && open(col.get())) zones_.push_back({col.get(), kind});
    };
    for (const Candidate& c : order) {
        Target& t = *c.target;
        zones_.clear();
        if (t.kind == Kind::dino) {
            if (t.dino->health <= static_cast<float>(w->damage)) {
                // The kill shot: a zone whose kind leaves the objective within reach,
                // the kinds still needed first.
                const int bits = kill_kinds(t);
                for (int k : {3, 1, 2, 0}) {
                    if (k == 0) {
                        for (int free : {2, 1, 3})
                            if (need[free] == 0 && bits & (1 << free) && feasible(need, kills_left - 1, &t)) add(t, free);
                        break;
                    }
                    if (need[k] == 0 || !(bits & (1 << k))) continue;
                    int rest[4] = {0, need[1], need[2], need[3]};
                    --rest[k];
                    if (feasible(rest, kills_left - 1, &t)) add(t, k);
                }
            } else {
                for (int k : {1, 3, 2}) add(t, k);  // a wound: any open zone
            }
        } else if (feasible(need, kills_left - 1, nullptr)) {
            for (int k : {2, 1}) add(t, k);  // its kill counts for no shot kind
        }
        if (auto a = try_zones(t)) return a;
    }
    // Nothing the objective allows: still shoot what is about to bite.
    for (const Candidate& c : order) {
        if (c.distance > 15 || c.target->kind == Kind::survival) continue;
        zones_.clear();
        for (int k : {2, 3, 1}) add(*c.target, k);
        if (auto a = try_zones(*c.target)) return a;
    }
    return std::nullopt;
}

bool Autoplay::aim_at(const Aim& aim) {
    MouseLook* look = look_.get();
    Camera* cam = Camera::main(world());
    if (!look || !cam || !aim.zone) return false;
    Vec3 middle, half;
    aim.zone->local_bounds(middle, half);
    const Transform& zt = aim.zone->object().transform();
    // The middle first, then points towards the box's edges, as a person corrects the aim.
    // The middle, then points towards the box's faces: a body half hidden behind the lung
    // or the head still shows an edge.
    static const Vec3 offsets[] = {{0, 0, 0},     {0, -0.85f, 0}, {0, 0, -0.6f}, {0.85f, 0, 0},
                                   {-0.85f, 0, 0}, {0, 0.85f, 0},  {0, 0, 0.6f}};
    for (const Vec3& f : offsets) {
        const Vec3 point = zt.transform_point(middle + Vec3{half.x * f.x, half.y * f.y, half.z * f.z});
        if (!is_perfect(options_.skill)) {  // a person looks without turning first
            if (!sight_meets(*aim.zone, point)) continue;
            aim_point_ = point;
            return true;
        }
        for (int round = 0; round < 3; ++round) {  // the camera sits off the turning point
            cam->transform().set_local_rotation(Quat::identity());
            const Vec3 d = point - cam->transform().position();
            const float flat = std::sqrt(d.x * d.x + d.z * d.z);
            if (flat < 1e-4f) return false;
            look->set_look(std::atan2(d.x, d.z) * rad_to_deg, -std::atan2(d.y, flat) * rad_to_deg);
        }
        if (view_meets(*aim.zone)) return true;
    }
    return false;
}

bool Autoplay::view_meets(const Collider& zone) const {
    const auto* physics = world().find_system<PhysicsSystem>();
    Camera* cam = Camera::main(world());
    Weapon* w = Weapon::in_hand.get();
    if (!physics || !cam || !w) return false;
    const Transform& view = cam->transform();
    auto hit = physics->raycast(view.position(), view.forward(), w->range, static_cast<std::uint32_t>(w->hit_mask));
    return hit && hit->collider == &zone;
}

void Autoplay::walk_towards(const Target* t) {
    SceneObject* o = t ? t->object.get() : nullptr;
    MouseLook* look = look_.get();
    Camera* cam = Camera::main(world());
    if (!o || !look || !cam) {
        stop_walking();
        return;
    }
    const Vec3 d = o->transform().position() - cam->transform().position();
    look->set_look(std::atan2(d.x, d.z) * rad_to_deg, 0);
    if (!walking_) {
        session_.scripted_input().key_down("w");
        record("key w down");
        walking_ = true;
    }
}

void Autoplay::stop_walking() {
    if (!walking_) return;
    session_.scripted_input().key_up("w");
    record("key w up");
    walking_ = false;
}

}  // namespace fh
