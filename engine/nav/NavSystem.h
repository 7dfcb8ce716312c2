#pragma once
// The scene set's navigation: when a scene that holds a NavSettings has been built, it
// makes the navigation mesh from the scene's terrain and mesh colliders (walkable
// triangles) and the colliders marked nav_obstacle (boxes round their bounds), and walks
// the scene's NavAgents on it in one crowd. After the scripts' frame step the crowd moves
// and each agent's object follows its agent, on the terrain, facing its travel.
//
// A scene without NavSettings has no mesh; its agents stay where they are.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace fh {

class NavAgent;
class NavSettings;
class TerrainCollider;

class NavSystem : public System {
public:
    // Adds itself to the world; must go before the world does.
    explicit NavSystem(World& world);
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    void scene_switched() override;
    void after_scripts(float dt) override;

    // Builds the mesh from the scene as it stands, with these settings. On failure
    // (logged) the agents keep the mesh they had, if any.
    bool build(const NavSettings& settings);
    // Drops the mesh; agents stay where they are until the next build.
    void clear();

    bool has_mesh() const { return mesh_ && mesh_->built(); }
    const NavMesh* mesh() const { return mesh_.get(); }
    // The walkable point nearest p, within max_distance of it.
    std::optional<Vec3> nearest_point(Vec3 p, float max_distance = 10) const;
    int agent_count() const;  // in the crowd

    // Used by NavAgent.
    void join(NavAgent& agent);
    void leave(NavAgent& agent);
    NavCrowd* crowd() { return crowd_.get(); }
    const NavCrowd* crowd() const { return crowd_.get(); }
    void say_no_mesh();

private:
    void add_to_crowd(NavAgent& agent);
    void follow(NavAgent& agent, float dt);
    std::optional<float> ground_under(Vec3 p) const;

    World& world_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavAgent*> agents_;                // every joined agent, in the order they joined
    std::vector<Ref<TerrainCollider>> terrains_;   // the ground agents stand on
    float ground_tolerance_ = 1;                   // m, how far the mesh may sit off the terrain
    int crowd_max_agents_ = 0;
    float crowd_max_radius_ = 0;
    bool said_no_mesh_ = false;
};

}  // namespace fh
