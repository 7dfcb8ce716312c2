/*
 * Builds a scene's navigation mesh from its enabled colliders, keeps one crowd on it and writes
 * the crowd's positions back to the agents' objects. A scene switch builds or clears; after that
 * each frame passes script changes to the crowd, steps it and lets follow place the objects. The
 * system and its agents point at each other, so join and leave must pair up. An agent whose id_ is
 * none is listed here but is not in the crowd.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TerrainCollider.h"

namespace fh {

namespace {

constexpr float moved_by_hand = 1e-2f;   // m; closer than this is where the agent put it
constexpr float turning_speed = 0.1f;    // m/s; slower than this the object keeps facing

}  // namespace

NavSystem::NavSystem(World& world) : world_(world), mesh_(std::make_unique<NavMesh>()) {
    agents_.reserve(128);
    world_.add_system(this);
}

NavSystem::~NavSystem() {
    // Agents may outlive the system, so none is left with a pointer to it or a handle into its
    // crowd.
    for (NavAgent* a : agents_) {
        a->system_ = nullptr;
        a->id_ = NavCrowd::AgentId::none;
    }
    world_.remove_system(this);
}

void NavSystem::scene_switched() {
    said_no_mesh_ = false;
    if (const auto* settings = world_.find_component<NavSettings>())
        build(*settings);
    else
        clear();
}

// Geometry is gathered into locals first. The terrains, the crowd and the agents' ids change only
// once the mesh is built, or through clear() when the scene offers no triangles.
bool NavSystem::build(const NavSettings& settings) {
    said_no_mesh_ = false;
    const NavBuildSettings build_settings = settings.build_settings();
    NavGeometry geometry;
    std::vector<Ref<TerrainCollider>> terrains;
    std::vector<Collider*> colliders;
    for (const auto& o : world_.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        colliders.clear();
        o->get_components(colliders);
        for (Collider* c : colliders) {
            if (!c->enabled()) continue;
            // Boxes and capsules add no triangles, so they can carve the mesh but are not walked
            // on.
            c->world_triangles(geometry.vertices, geometry.indices);
            if (auto* t = dynamic_cast<TerrainCollider*>(c)) terrains.emplace_back(t);
            if (!c->nav_obstacle) continue;
            Vec3 middle, half;
            c->local_bounds(middle, half);
            const Transform& t = o->transform();
            const Vec3 s = t.lossy_scale();
            // The box keeps the object's rotation, so only its half sizes need the scale, without
            // sign: half 1 at scale -2 gives 2, where a mirrored object would otherwise give -2.
            geometry.obstacles.push_back(
                {t.transform_point(middle), scale(half, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}), t.rotation()});
        }
    }
    const std::string where = "nav: scene " + world_.active_scene_name() + " (settings on " + settings.object().path() + ")";
    if (geometry.indices.empty()) {
        log_line(where + ": no terrain or mesh collider to walk on; no navigation mesh");
        clear();
        return false;
    }
    if (!mesh_->build(geometry, build_settings)) {
        log_line(where + ": the navigation mesh was not built");
        return false;
    }
    terrains_ = std::move(terrains);
    // With cell_height 0.2 and max_climb 0.4 this is 1.2 m; finer settings stay at 1 m.
    ground_tolerance_ = std::max(1.0f, build_settings.cell_height * 4 + build_settings.max_climb);

    // Both limits are fixed when a crowd is made, so a change in either needs a new one; otherwise
    // the agents keep their handles through the rebuild.
    const bool same_crowd = crowd_ && crowd_max_agents_ == settings.max_agents &&
                            crowd_max_radius_ == settings.max_agent_radius;
    if (!same_crowd) {
        // A new crowd: everyone joins it afresh (an old one moves its agents by itself).
        crowd_ = std::make_unique<NavCrowd>(*mesh_, settings.max_agents, settings.max_agent_radius);
        crowd_max_agents_ = settings.max_agents;
        crowd_max_radius_ = settings.max_agent_radius;
        for (NavAgent* a : agents_) a->id_ = NavCrowd::AgentId::none;
    }
    // Agents refused by an earlier mesh get another try here, since the new one may reach them.
    for (NavAgent* a : agents_)
        if (!a->on_mesh()) add_to_crowd(*a);
    return true;
}

// The crowd was made on *mesh_, so it goes before the mesh is replaced. Agents stay listed and
// keep their targets, which add_to_crowd hands to the next crowd.
void NavSystem::clear() {
    crowd_.reset();
    mesh_ = std::make_unique<NavMesh>();
    terrains_.clear();
    for (NavAgent* a : agents_) {
        a->id_ = NavCrowd::AgentId::none;
        a->arrived_ = false;
    }
}

std::optional<Vec3> NavSystem::nearest_point(Vec3 p, float max_distance) const {
    if (!has_mesh()) return std::nullopt;
    auto found = mesh_->nearest_point(p, Vec3::one() * max_distance);
    // The search box reaches farther at its corners than at its faces: for 10 m a corner is about
    // 17.3 m away, so the true distance is checked too.
    if (!found || distance(*found, p) > max_distance) return std::nullopt;
    return found;
}

int NavSystem::agent_count() const { return crowd_ ? crowd_->agent_count() : 0; }

void NavSystem::join(NavAgent& agent) {
    if (agent.system_) return;
    agent.system_ = this;
    agents_.push_back(&agent);
    // Without a mesh the agent is only listed, and the next successful build adds it.
    if (crowd_ && has_mesh()) add_to_crowd(agent);
}

void NavSystem::leave(NavAgent& agent) {
    if (agent.system_ != this) return;
    if (agent.on_mesh()) crowd_->remove_agent(agent.id_);
    agent.id_ = NavCrowd::AgentId::none;
    agent.arrived_ = false;
    agent.system_ = nullptr;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavSystem::add_to_crowd(NavAgent& a) {
    NavCrowd::AgentParams params;
    params.radius = a.radius;
    params.height = a.height;
    params.max_speed = std::max(a.speed, 0.0f);
    params.max_acceleration = a.acceleration;
    // The crowd works at ground level: an object at y 1.9 with base_offset 0.9 is looked up at y
    // 1.0, and follow adds the offset back.
    a.id_ = crowd_->add_agent(a.transform().position() - Vec3::up() * a.base_offset, params);  // logs a refusal
    a.arrived_ = false;
    if (a.id_ == NavCrowd::AgentId::none) {
        log_line("NavAgent on " + a.object().path() + ": not on the navigation mesh; it stays where it is");
        return;
    }
    a.applied_speed_ = a.speed;
    if (a.has_target_) crowd_->set_destination(a.id_, a.target_);
    // Stopping comes after the destination so that a stopped agent ends up halted with its target
    // still known.
    if (a.stopped_) crowd_->stop(a.id_);
    // Zero dt places the object without turning it and sets written_; otherwise the snap to the
    // mesh could pass for a move by hand in the next frame.
    follow(a, 0);
}

void NavSystem::say_no_mesh() {
    if (said_no_mesh_) return;
    said_no_mesh_ = true;
    log_line("nav: scene " + world_.active_scene_name() + " has no navigation mesh; its agents stay where they are");
}

// The first terrain within tolerance wins, not the closest. With 1.2 m, a mesh point at y 5 over
// terrain at 4.5 gives 4.5, while one at y 9 gives nothing and keeps the mesh height.
std::optional<float> NavSystem::ground_under(Vec3 p) const {
    for (const Ref<TerrainCollider>& t : terrains_) {
        if (!t || !t->active_and_enabled()) continue;
        // A mesh high above the terrain (a bridge, a ledge) is ground of its own.
        if (auto h = t->height_at(p); h && std::fabs(*h - p.y) <= ground_tolerance_) return h;
    }
    return std::nullopt;
}

void NavSystem::after_scripts(float dt) {
    if (!crowd_ || !has_mesh()) {
        for (const NavAgent* a : agents_)
            if (a->has_target_) {
                say_no_mesh();
                break;
            }
        return;
    }
    // What the scripts did this frame: new speeds, objects moved by hand.
    for (NavAgent* a : agents_) {
        if (a->id_ == NavCrowd::AgentId::none) continue;
        if (!crowd_->contains(a->id_)) {  // dropped by a rebuild that had no room for it
            a->id_ = NavCrowd::AgentId::none;
            continue;
        }
        if (a->speed != a->applied_speed_) {
            crowd_->set_speed(a->id_, a->speed);
            a->applied_speed_ = a->speed;
        }
        const Vec3 here = a->transform().position();
        // written_ is where follow left the object, so a larger gap means something else moved it
        // and the crowd must start from there.
        if ((here - a->written_).length_squared() > moved_by_hand * moved_by_hand)
            crowd_->warp(a->id_, here - Vec3::up() * a->base_offset);
    }
    // Changes go in before the step and positions come out after it, so a speed set this frame
    // already counts.
    crowd_->update(dt);
    for (NavAgent* a : agents_)
        if (a->id_ != NavCrowd::AgentId::none) follow(*a, dt);
}

void NavSystem::follow(NavAgent& a, float dt) {
    const Vec3 on_mesh = crowd_->position(a.id_);
    Vec3 p = on_mesh;
    if (auto ground = ground_under(p)) p.y = *ground;
    p.y += a.base_offset;
    Transform& t = a.transform();
    t.set_position(p);
    // Read back rather than copied from p, so that rounding inside the transform is not taken for
    // a move by hand.
    a.written_ = t.position();

    // Near enough: halt in the crowd without counting as stopped.
    if (a.stopping_distance > 0 && a.has_target_ && !a.stopped_ && !a.arrived_) {
        // Both distances must be within reach: with stopping_distance 2, a target 1.5 m away
        // through a wall but 8 m by path keeps the agent walking. arrived_ makes the halt happen
        // once.
        const auto dest = crowd_->destination(a.id_);
        // The path is never shorter than the straight line, so most frames end here.
        if (dest && distance(on_mesh, *dest) <= a.stopping_distance &&
            crowd_->remaining_distance(a.id_) <= a.stopping_distance) {
            crowd_->stop(a.id_);
            a.arrived_ = true;
        }
    }

    if (dt <= 0 || a.angular_speed <= 0) return;
    const Vec3 v = crowd_->velocity(a.id_);
    // Height is dropped so that walking up a slope does not tilt the object.
    const Vec3 flat{v.x, 0, v.z};
    if (flat.length_squared() < turning_speed * turning_speed) return;
    const Quat want = Quat::look_rotation(flat);
    const Quat now = t.rotation();
    const float angle = angle_between(now, want);
    const float most = a.angular_speed * dt;
    // Turns at most this frame's share: with 12 allowed and 48 to go, slerp moves a quarter of the
    // way. A zero angle takes the first branch, so nothing is divided by zero.
    t.set_rotation(angle <= most ? want : Quat::slerp(now, want, most / angle));
}

}  // namespace fh
