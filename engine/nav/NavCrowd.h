#pragma once
// Agents walking on a navigation mesh: each has a destination, a speed, and can be
// stopped and resumed; they steer round each other and stay on the mesh.
//
// The crowd follows its mesh: when the mesh is rebuilt, the next call that changes
// agents (or the next update) moves every agent onto the new mesh, keeping where it
// was and where it was going. A crowd may outlive its NavMesh; it then keeps walking
// on the last mesh it saw.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace fh {

class NavCrowd {
public:
    enum class AgentId : std::uint32_t { none = 0 };

    struct AgentParams {
        float radius = 0.5f;            // m
        float height = 2.0f;            // m
        float max_speed = 3.5f;         // m/s
        float max_acceleration = 8.0f;  // m/s²
    };

    // max_agent_radius bounds the radius of any agent added (it sizes the neighbour search).
    explicit NavCrowd(const NavMesh& mesh, int max_agents = 128, float max_agent_radius = 2.0f);

    static constexpr float replan_distance = 0.25f;  // m
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Placed at the nearest walkable point to pos. AgentId::none (with a log line) when
    // the mesh is not built, the crowd is full, the params are bad or no point is found.
    AgentId add_agent(Vec3 pos, const AgentParams& params);
    void remove_agent(AgentId id);
    bool contains(AgentId id) const;
    int agent_count() const;

    // A target off the mesh becomes the nearest walkable point to it. Returns whether
    // such a point was found; if not, the agent keeps its old destination. A target
    // within replan_distance of the one asked before keeps the route planned for that.
    bool set_destination(AgentId id, Vec3 target);
    std::optional<Vec3> destination(AgentId id) const;  // on the mesh; empty if none

    // A stopped agent stands still and keeps its destination; resume walks on to it.
    void stop(AgentId id);
    void resume(AgentId id);
    bool stopped(AgentId id) const;

    void set_speed(AgentId id, float max_speed);
    float speed(AgentId id) const;

    Vec3 position(AgentId id) const;  // on the mesh
    Vec3 velocity(AgentId id) const;

    // Along the planned path to its end (the reachable point nearest the destination);
    // straight-line to the destination until a path is planned; 0 with no destination.
    float remaining_distance(AgentId id) const;

    // A destination is set and a path to it has been planned (by an update).
    bool has_path(AgentId id) const;

    // Moves the agent at once to the nearest walkable point to pos. Its destination
    // and stopped state are kept.
    bool warp(AgentId id, Vec3 pos);

    void update(float dt);

private:
    struct Slot {
        std::uint16_t serial = 1;  // bumps when the slot is freed, so stale ids miss
        int index = -1;            // in the Detour crowd; -1: free slot
        AgentParams params;
        Vec3 destination;
        Vec3 asked;  // the target as set_destination was given it
        bool has_destination = false;
        bool stopped = false;
        bool had_path = false;          // path planned when stopped
        float stopped_remaining = 0.0f;  // m along that path, measured when stopped
    };

    struct Detour;  // the Detour crowd and buffers, in NavCrowd.cpp

    Slot* find(AgentId id, const char* what);
    const Slot* find(AgentId id, const char* what) const;
    void follow_mesh();
    bool place(Slot& slot, Vec3 pos);
    bool request_move(Slot& slot);

    std::shared_ptr<const NavMesh::Shared> shared_;
    std::unique_ptr<Detour> detour_;
    std::vector<Slot> slots_;
    int max_agents_;
    float max_agent_radius_;
};

}  // namespace fh
