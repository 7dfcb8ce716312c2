/*
 * Runs a Detour crowd over a shared navigation mesh and hands out agent ids that stay valid when
 * the mesh is rebuilt, as long as the agent can be placed on the new one. Each slot keeps what is
 * needed to recreate its agent: parameters, destination and stop state. Adding, sending, resuming,
 * warping and updating first call follow_mesh(), which moves the agents into a new crowd when the
 * mesh generation has changed. Positions and targets are put on the mesh by nearest(), then
 * place() and request_move() pass them to Detour, and update() advances the crowd in short steps.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace fh {

namespace {

constexpr int kAvoidance = 0;            // the one avoidance set every agent uses
constexpr float kMaxStep = 0.1f;         // s; longer frames are split so steering keeps up
// Caps the work of one update. Past 0.8 s the steps grow longer than kMaxStep instead of more
// numerous.
constexpr int kMaxSteps = 8;
constexpr int kMaxStraightPoints = 512;  // corridors hold at most 256 polygons
constexpr int kMaxAgentsLimit = 0xffff;  // agent ids keep the slot in 16 bits

// Detour allocates crowds through its own allocator, so they must go back through dtFreeCrowd and
// not delete.
struct CrowdFreer {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdFreer>;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite_non_negative(float v) { return std::isfinite(v) && v >= 0.0f; }

// Huge coordinates can overrun the 96 characters; snprintf then cuts the text short and still
// terminates it.
std::string describe(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

dtCrowdAgentParams to_detour(const NavCrowd::AgentParams& a) {
    dtCrowdAgentParams p;
    // Fields not set below stay zero.
    std::memset(&p, 0, sizeof(p));
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.max_acceleration;
    p.maxSpeed = a.max_speed;
    // The ranges scale with the radius, with a floor so that an agent of radius 0 still sees its
    // neighbours. Radius 0.5 gives 6 m and 15 m; radius 0 counts as 0.1 and gives 1.2 m and 3 m.
    const float r = std::max(a.radius, 0.1f);
    p.collisionQueryRange = r * 12.0f;
    p.pathOptimizationRange = r * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = kAvoidance;
    p.queryFilterType = 0;
    return p;
}

// Returns null when the crowd cannot be allocated or initialised. The crowd keeps a plain pointer
// to the mesh, so the caller must hold the mesh for as long as the crowd lives.
CrowdPtr new_crowd(int max_agents, float max_agent_radius, dtNavMesh* mesh) {
    CrowdPtr crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(max_agents, max_agent_radius, mesh)) return nullptr;
    // The getter gives read-only access, so the set is copied, changed and written back. Values
    // not touched here keep Detour's defaults.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(kAvoidance);
    // Adaptive sampling, 5 directions, 2 rings, 2 refinements: agents meeting head on
    // still pass each other, at a cost that lets a hundred step in a quarter millisecond.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(kAvoidance, &avoid);
    return crowd;
}

}  // namespace

// The Detour side of the crowd, replaced as a whole when the mesh changes. Members are destroyed
// in reverse order, so the crowd goes before the mesh it points to; keep mesh declared first.
struct NavCrowd::Detour {
    std::shared_ptr<dtNavMesh> mesh;  // what the crowd walks on; kept alive here
    std::uint64_t generation = 0;
    CrowdPtr crowd;
    // Scratch space for remaining_distance(), three floats per point, kept to avoid an allocation
    // on each call.
    std::vector<float> straight = std::vector<float>(kMaxStraightPoints * 3);

    // The walkable point nearest p: a small box first, widened until it covers the mesh.
    std::optional<Vec3> nearest(const NavMesh::Shared& shared, Vec3 p, Vec3 start) const {
        const dtNavMeshQuery& query = *crowd->getNavMeshQuery();
        const dtQueryFilter& filter = *crowd->getFilter(0);
        const Vec3 lo = shared.bounds_min, hi = shared.bounds_max;
        // Half-sizes of a box round p that reaches the far side of the mesh bounds on each axis,
        // plus 1 m. For bounds 0 to 100 and p at 130, that is 131.
        const Vec3 cover{std::max(std::fabs(p.x - lo.x), std::fabs(p.x - hi.x)) + 1.0f,
                         std::max(std::fabs(p.y - lo.y), std::fabs(p.y - hi.y)) + 1.0f,
                         std::max(std::fabs(p.z - lo.z), std::fabs(p.z - hi.z)) + 1.0f};
        Vec3 e = start;
        for (;;) {
            if (auto found = NavMesh::nearest_in(query, filter, shared, p, e)) {
                // Something nearer may lie just outside the box; a box as wide as the
                // distance found holds everything nearer.
                const float d = distance(*found, p);
                // Within the smallest half-size the box holds every point at that distance, so the
                // result stands. With half-sizes (1.5, 2, 1.5) and a point found 1.8 m away, one
                // 1.6 m along x would have been missed, so the search is repeated with (1.8, 2,
                // 1.8).
                if (d <= std::min({e.x, e.y, e.z})) return found;
                const Vec3 wide{std::max(e.x, d), std::max(e.y, d), std::max(e.z, d)};
                auto nearer = NavMesh::nearest_in(query, filter, shared, p, wide);
                return nearer ? nearer : found;
            }
            // The box just searched already covered the mesh, so there is nothing left to find.
            if (e.x >= cover.x && e.y >= cover.y && e.z >= cover.z) return std::nullopt;
            // Each side grows fourfold up to its cover, and the outer max keeps a side that
            // started beyond its cover from shrinking. With a cover of 31, a side goes 1.5, 6, 24,
            // 31. The sides must start above 0 or they would not grow; add_agent() ensures this by
            // demanding a height above 0.
            e = {std::max(e.x, std::min(e.x * 4.0f, cover.x)), std::max(e.y, std::min(e.y * 4.0f, cover.y)),
                 std::max(e.z, std::min(e.z * 4.0f, cover.z))};
        }
    }

    // The polygon under a point already on the mesh.
    dtPolyRef polygon_at(Vec3 p, float (&snapped)[3]) const {
        // A small box is enough because the point came from nearest(). A result of 0 means no
        // polygon was found, and snapped must not be used then.
        const float centre[3] = {p.x, p.y, p.z}, extents[3] = {0.5f, 1.0f, 0.5f};
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(centre, extents, crowd->getFilter(0), &ref, snapped);
        return ref;
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int max_agents, float max_agent_radius)
    : shared_(mesh.shared_), detour_(std::make_unique<Detour>()) {
    if (max_agents < 1 || max_agents > kMaxAgentsLimit) {
        log_line("nav crowd: max_agents " + std::to_string(max_agents) + " out of range 1.." +
                 std::to_string(kMaxAgentsLimit) + "; clamped");
        max_agents = std::clamp(max_agents, 1, kMaxAgentsLimit);
    }
    if (!(std::isfinite(max_agent_radius) && max_agent_radius > 0.0f)) {
        log_line("nav crowd: max_agent_radius must be above 0; using 2");
        max_agent_radius = 2.0f;
    }
    max_agents_ = max_agents;
    max_agent_radius_ = max_agent_radius;
    // Sized once and not resized afterwards, since an id holds the slot's index.
    slots_.resize(static_cast<std::size_t>(max_agents));
    // With no mesh built yet this leaves the crowd null, and a later call that follows the mesh
    // starts it.
    follow_mesh();
}

NavCrowd::~NavCrowd() = default;

NavCrowd::Slot* NavCrowd::find(AgentId id, const char* what) {
    // Shares the const lookup. Casting const away is allowed because this overload runs on a
    // non-const crowd.
    return const_cast<Slot*>(std::as_const(*this).find(id, what));
}

// The low 16 bits of an id are the slot and the high 16 bits its serial. Id 0x00030002 means slot
// 2 at serial 3; after that agent is removed the slot's serial is 4 and the old id no longer
// matches. Pass a null what to look up without logging.
const NavCrowd::Slot* NavCrowd::find(AgentId id, const char* what) const {
    const auto v = static_cast<std::uint32_t>(id);
    const std::uint32_t index = v & 0xffffu, serial = v >> 16;
    if (index < slots_.size() && slots_[index].index >= 0 && slots_[index].serial == serial) return &slots_[index];
    if (what) log_line(std::string("nav crowd: ") + what + ": no agent " + std::to_string(v));
    return nullptr;
}

// Does nothing while the mesh is unbuilt or its generation has been handled. Otherwise it builds a
// new crowd, notes where the agents stand in the old one, swaps the two and places each agent
// again. Slots keep their position and serial, so ids held by callers still work.
void NavCrowd::follow_mesh() {
    if (!shared_->mesh || shared_->generation == detour_->generation) return;

    CrowdPtr crowd = new_crowd(max_agents_, max_agent_radius_, shared_->mesh.get());
    // Either way this generation has been dealt with; a crowd that cannot start keeps
    // the old mesh rather than retrying every frame.
    const std::uint64_t generation = shared_->generation;
    if (!crowd) {
        log_line("nav crowd: could not start on the rebuilt mesh; agents stay on the old one");
        detour_->generation = generation;
        return;
    }

    // Where everyone stands now, before the old crowd goes.
    std::vector<Vec3> where(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].index < 0 || !detour_->crowd) continue;
        const float* p = detour_->crowd->getAgent(slots_[i].index)->npos;
        where[i] = {p[0], p[1], p[2]};
    }

    // The crowd is swapped before the mesh, so the old crowd is freed while the mesh it points to
    // is still held.
    detour_->crowd = std::move(crowd);
    detour_->mesh = shared_->mesh;
    detour_->generation = generation;

    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.index < 0) continue;
        // Also keeps place() from removing an agent from the new crowd by an index that belonged
        // to the old one.
        slot.index = -1;  // its old crowd is gone
        if (!place(slot, where[i])) {
            log_line("nav crowd: agent at " + describe(where[i]) + " could not be put on the rebuilt mesh; removed");
            slot.serial = static_cast<std::uint16_t>(slot.serial + 1 == 0 ? 1 : slot.serial + 1);
            continue;
        }
        if (slot.has_destination) {
            const Vec3 start{slot.params.radius * 2 + 0.5f, slot.params.height, slot.params.radius * 2 + 0.5f};
            if (auto on_mesh = detour_->nearest(*shared_, slot.destination, start)) slot.destination = *on_mesh;
            // Any length measured by stop() belongs to the old mesh, so a stopped agent falls back
            // to the straight-line distance.
            slot.had_path = false;
            if (!slot.stopped) request_move(slot);
        }
    }
}

// Puts the slot's agent at the walkable point nearest pos, as a new Detour agent. Its index may
// change and it starts with no move target, so a caller whose slot has a destination must call
// request_move() afterwards. Returns false when no point is found or Detour takes no more agents.
bool NavCrowd::place(Slot& slot, Vec3 pos) {
    const Vec3 start{slot.params.radius * 2 + 0.5f, slot.params.height, slot.params.radius * 2 + 0.5f};
    const std::optional<Vec3> on_mesh = detour_->nearest(*shared_, pos, start);
    if (!on_mesh) return false;
    if (slot.index >= 0) detour_->crowd->removeAgent(slot.index);
    const float p[3] = {on_mesh->x, on_mesh->y, on_mesh->z};
    const dtCrowdAgentParams params = to_detour(slot.params);
    slot.index = detour_->crowd->addAgent(p, &params);
    return slot.index >= 0;
}

// Hands the stored destination to Detour, which plans the path during later updates, so has_path()
// does not turn true at once. Needs a placed agent; returns false when no polygon lies at the
// destination or Detour refuses.
bool NavCrowd::request_move(Slot& slot) {
    float snapped[3];
    const dtPolyRef ref = detour_->polygon_at(slot.destination, snapped);
    return ref != 0 && detour_->crowd->requestMoveTarget(slot.index, ref, snapped);
}

NavCrowd::AgentId NavCrowd::add_agent(Vec3 pos, const AgentParams& params) {
    follow_mesh();
    if (!detour_->crowd) {
        log_line("nav crowd: add_agent: the navigation mesh is not built");
        return AgentId::none;
    }
    if (!finite(pos)) {
        log_line("nav crowd: add_agent: non-finite position");
        return AgentId::none;
    }
    // Detour sizes its neighbour grid and searches for the largest radius given at init, so a
    // larger agent must not be added.
    if (!(finite_non_negative(params.radius) && params.radius <= max_agent_radius_) ||
        !(std::isfinite(params.height) && params.height > 0.0f) || !finite_non_negative(params.max_speed) ||
        !finite_non_negative(params.max_acceleration)) {
        log_line("nav crowd: add_agent: bad params (radius 0.." + std::to_string(max_agent_radius_) +
                 ", height above 0, speed and acceleration not below 0)");
        return AgentId::none;
    }
    auto free_slot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.index < 0; });
    if (free_slot == slots_.end()) {
        log_line("nav crowd: add_agent: the crowd is full (" + std::to_string(max_agents_) + " agents)");
        return AgentId::none;
    }
    Slot& slot = *free_slot;
    // The serial outlives the reset of the slot. Without it, ids of agents that used this slot
    // before could match the new one.
    const std::uint16_t serial = slot.serial;
    slot = Slot{};
    slot.serial = serial;
    slot.params = params;
    if (!place(slot, pos)) {
        // Leaves the slot free for the next call.
        slot.index = -1;
        log_line("nav crowd: add_agent: no walkable point near " + describe(pos));
        return AgentId::none;
    }
    const auto index = static_cast<std::uint32_t>(free_slot - slots_.begin());
    return static_cast<AgentId>((static_cast<std::uint32_t>(serial) << 16) | index);
}

void NavCrowd::remove_agent(AgentId id) {
    Slot* slot = find(id, "remove_agent");
    if (!slot) return;
    // A slot that find() returns has an index of 0 or more, which is set only by placing it in a
    // crowd, so the crowd is not null here.
    detour_->crowd->removeAgent(slot->index);
    slot->index = -1;
    slot->serial = static_cast<std::uint16_t>(slot->serial + 1 == 0 ? 1 : slot->serial + 1);
}

// Does not log, since asking about an id that has gone is a normal use.
bool NavCrowd::contains(AgentId id) const { return find(id, nullptr) != nullptr; }

int NavCrowd::agent_count() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.index >= 0; }));
}

bool NavCrowd::set_destination(AgentId id, Vec3 target) {
    follow_mesh();
    Slot* slot = find(id, "set_destination");
    if (!slot) return false;
    if (!finite(target)) {
        log_line("nav crowd: set_destination: non-finite target");
        return false;
    }
    // Scripts set their destination every frame; a target that has not gone far keeps
    // its route, unless the route was refused.
    if (slot->has_destination && distance(target, slot->asked) <= replan_distance) {
        // The distance is measured from asked, not from destination, which may lie well away from
        // a target off the mesh. asked is left alone when the route is kept, so small moves add up
        // until they pass replan_distance. A stopped agent has no target in Detour and would look
        // refused, hence the separate test for it.
        const unsigned char state = detour_->crowd->getAgent(slot->index)->targetState;
        if (slot->stopped || (state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED))
            return true;
    }
    const Vec3 start{slot->params.radius * 2 + 0.5f, slot->params.height, slot->params.radius * 2 + 0.5f};
    const std::optional<Vec3> on_mesh = detour_->nearest(*shared_, target, start);
    if (!on_mesh) {
        log_line("nav crowd: set_destination: no walkable point near " + describe(target));
        return false;
    }
    // For a stopped agent this is only stored; resume() sends it.
    slot->destination = *on_mesh;
    slot->asked = target;
    slot->has_destination = true;
    slot->had_path = false;
    if (!slot->stopped && !request_move(*slot)) {
        log_line("nav crowd: set_destination: the move request was refused");
        return false;
    }
    return true;
}

std::optional<Vec3> NavCrowd::destination(AgentId id) const {
    const Slot* slot = find(id, "destination");
    if (!slot || !slot->has_destination) return std::nullopt;
    return slot->destination;
}

void NavCrowd::stop(AgentId id) {
    Slot* slot = find(id, "stop");
    if (!slot || slot->stopped) return;
    dtCrowdAgent* agent = detour_->crowd->getEditableAgent(slot->index);
    // Read before the target is reset below, which clears this state.
    slot->had_path = slot->has_destination && agent->targetState == DT_CROWDAGENT_TARGET_VALID;
    // The crowd drops the path of an agent with no target, so measure it now.
    slot->stopped_remaining = remaining_distance(id);
    // Set after measuring, because remaining_distance() returns the stored length once this is
    // true.
    slot->stopped = true;
    detour_->crowd->resetMoveTarget(slot->index);
    // Halt at once rather than coasting down at the acceleration limit.
    for (float* v : {agent->vel, agent->dvel, agent->nvel}) v[0] = v[1] = v[2] = 0.0f;
    agent->desiredSpeed = 0.0f;
}

void NavCrowd::resume(AgentId id) {
    follow_mesh();
    Slot* slot = find(id, "resume");
    if (!slot || !slot->stopped) return;
    slot->stopped = false;
    // This may be the first request for a destination set while the agent stood still.
    if (slot->has_destination) request_move(*slot);
}

bool NavCrowd::stopped(AgentId id) const {
    const Slot* slot = find(id, "stopped");
    return slot && slot->stopped;
}

void NavCrowd::set_speed(AgentId id, float max_speed) {
    Slot* slot = find(id, "set_speed");
    if (!slot) return;
    if (!finite_non_negative(max_speed)) {
        log_line("nav crowd: set_speed: speed must be 0 or more, got " + std::to_string(max_speed));
        return;
    }
    slot->params.max_speed = max_speed;
    const dtCrowdAgentParams params = to_detour(slot->params);
    // The converted parameters switch obstacle avoidance back on; update() sets that flag again
    // from the neighbours before its next step.
    detour_->crowd->updateAgentParameters(slot->index, &params);
}

float NavCrowd::speed(AgentId id) const {
    const Slot* slot = find(id, "speed");
    return slot ? slot->params.max_speed : 0.0f;
}

Vec3 NavCrowd::position(AgentId id) const {
    const Slot* slot = find(id, "position");
    // The origin can also be a real position, so a caller that must tell the two apart should ask
    // contains() first.
    if (!slot) return {};
    const float* p = detour_->crowd->getAgent(slot->index)->npos;
    return {p[0], p[1], p[2]};
}

Vec3 NavCrowd::velocity(AgentId id) const {
    const Slot* slot = find(id, "velocity");
    if (!slot) return {};
    const float* v = detour_->crowd->getAgent(slot->index)->vel;
    return {v[0], v[1], v[2]};
}

// Adds up the corners of the planned path, and uses the straight line to the destination when
// there is no valid path. Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7 m, where the
// straight line is 5 m. A stopped agent reports the length saved by stop(), as its path is gone.
float NavCrowd::remaining_distance(AgentId id) const {
    const Slot* slot = find(id, "remaining_distance");
    if (!slot || !slot->has_destination) return 0.0f;
    const dtCrowdAgent* agent = detour_->crowd->getAgent(slot->index);
    const Vec3 here{agent->npos[0], agent->npos[1], agent->npos[2]};
    if (slot->stopped) return slot->had_path ? slot->stopped_remaining : distance(here, slot->destination);
    const dtPathCorridor& corridor = agent->corridor;
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || corridor.getPathCount() == 0)
        return distance(here, slot->destination);

    int n = 0;
    const dtStatus status = detour_->crowd->getNavMeshQuery()->findStraightPath(
        corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), detour_->straight.data(),
        nullptr, nullptr, &n, kMaxStraightPoints);
    if (dtStatusFailed(status) || n == 0) return distance(here, slot->destination);
    const float* s = detour_->straight.data();
    float total = 0.0f;
    // Starts at the second point, each leg running from the point before; a single point gives 0.
    for (int i = 1; i < n; ++i)
        total += distance(Vec3{s[i * 3 - 3], s[i * 3 - 2], s[i * 3 - 1]}, Vec3{s[i * 3], s[i * 3 + 1], s[i * 3 + 2]});
    return total;
}

bool NavCrowd::has_path(AgentId id) const {
    const Slot* slot = find(id, "has_path");
    if (!slot || !slot->has_destination) return false;
    // Detour's own state was reset by stop(), so the value noted then is used.
    if (slot->stopped) return slot->had_path;
    return detour_->crowd->getAgent(slot->index)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::warp(AgentId id, Vec3 pos) {
    follow_mesh();
    Slot* slot = find(id, "warp");
    if (!slot) return false;
    if (!finite(pos)) {
        log_line("nav crowd: warp: non-finite position");
        return false;
    }
    // place() takes the agent off only once it has found a point, so a miss leaves it be.
    if (!place(*slot, pos)) {
        log_line("nav crowd: warp: no walkable point near " + describe(pos));
        return false;
    }
    // The agent was added afresh and has no path. If it is stopped, its remaining distance is now
    // a straight line from the new place.
    slot->had_path = false;
    if (slot->has_destination && !slot->stopped) request_move(*slot);
    return true;
}

void NavCrowd::update(float dt) {
    follow_mesh();
    if (!detour_->crowd) return;
    if (!std::isfinite(dt) || dt < 0.0f) {
        log_line("nav crowd: update with a bad time step " + std::to_string(dt));
        return;
    }
    if (dt == 0.0f) return;
    // The whole of dt is covered, whatever the number of steps. 0.25 s makes 3 steps of about
    // 0.083 s, and 1 s would need 10, so it makes 8 of 0.125 s.
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep)), 1, kMaxSteps);
    const float step = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        // Avoidance samples velocities against neighbours; with none in range in the
        // last update (their range is six radii and more) it has nothing to avoid.
        dtCrowd& crowd = *detour_->crowd;
        // Done before each step because the neighbour counts change with every crowd update. A
        // newly placed agent has no neighbours counted yet, so it takes its first step without
        // avoidance.
        for (const Slot& slot : slots_) {
            if (slot.index < 0) continue;
            dtCrowdAgent* agent = crowd.getEditableAgent(slot.index);
            if (agent->nneis > 0)
                agent->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            else
                agent->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        }
        crowd.update(step, nullptr);
    }
}

}  // namespace fh
