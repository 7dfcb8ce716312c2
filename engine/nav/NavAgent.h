#pragma once
// An agent walking its object over the scene's navigation mesh in a crowd: it steers
// round other agents, its object follows it after the scripts' frame step, stands on the
// ground and faces where it goes.
//
//   {"type": "NavAgent", "speed": 3.5, "angular_speed": 120, "acceleration": 8,
//    "radius": 0.5, "height": 2, "stopping_distance": 0.5}
//
// A script moves it:
//   auto* agent = object().get_component<fh::NavAgent>();
//   agent->set_destination(target);  // off the mesh: the nearest point on it
//   if (agent->remaining_distance() < 1) agent->stop();
//
// It joins the crowd when enabled on an active object (or, at scene load, once the mesh
// is built) and leaves when disabled. Moving its object by hand puts the agent there.
// Without a mesh it stays where it is (the NavSystem says so once).

#include <optional>

#include "engine/core/Component.h"
#include "engine/nav/NavCrowd.h"

namespace fh {

class NavSystem;

class NavAgent : public Component {
    FH_COMPONENT(NavAgent)
public:
    float speed = 3.5f;             // authored; m/s, top speed (set it to change pace)
    float angular_speed = 120;      // authored; degrees/s the object turns towards its travel
    float acceleration = 8;         // authored; m/s²
    float radius = 0.5f;            // authored; m
    float height = 2;               // authored; m
    float stopping_distance = 0;    // authored; m, it halts this far before the destination
    float base_offset = 0;          // authored; m, its object's origin above the ground

    // Returns false (with a log line) when no walkable point is near the target; the
    // agent keeps its old destination then. Before the agent is on a mesh the target
    // waits and is used when it joins.
    bool set_destination(Vec3 target);
    std::optional<Vec3> destination() const;  // on the mesh once it has joined
    void stop();                              // stands still, keeps the destination
    void resume();
    bool is_stopped() const { return stopped_; }
    // Along the planned path (straight line until there is one); 0 without a destination.
    float remaining_distance() const;
    bool has_path() const;
    Vec3 velocity() const;
    // Puts the agent (and its object) at once at the walkable point nearest pos.
    bool warp(Vec3 pos);
    // In the crowd, on a mesh.
    bool on_mesh() const;

    void on_enable() override;
    void on_disable() override;

private:
    friend class NavSystem;
    NavSystem* system_ = nullptr;  // set while enabled on an active object with a NavSystem
    NavCrowd::AgentId id_ = NavCrowd::AgentId::none;
    Vec3 target_;              // as asked, before it is put on the mesh
    bool has_target_ = false;
    bool stopped_ = false;     // by stop()
    bool arrived_ = false;     // within stopping distance: halted in the crowd, not stopped
    float applied_speed_ = 0;  // what the crowd has
    Vec3 written_;             // where this agent last put its object
    bool warned_ = false;
};

}  // namespace fh
