#pragma once
// A collider: the solid (or trigger) shape of its scene object in the physics world.
// It joins the world of the scene set's PhysicsSystem when enabled on an active object
// and leaves when disabled, deactivated or destroyed; a collider out of the world is
// invisible to rays and contacts. Tag and layer are its object's.
//
// How it moves: the first collider on an object with a RigidBody is that body (dynamic
// or kinematic); colliders on its other objects below a RigidBody follow their object as
// kinematic parts; all others are static and are put where their object is each step.
//
// Authored fields common to every kind:
//   "trigger": true      overlaps are reported, nothing bumps into it
//   "center": [0, 1, 0]  m, the shape's offset from the object's origin (object frame)
//   "nav_obstacle": true navigation meshes are carved round its bounds
// Sizes are read with the object's scale when the collider joins; after changing a
// size or the scale at run time, call refresh().

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Shape.h"

namespace fh {

class PhysicsSystem;
class RigidBody;

class Collider : public Component {
    FH_COMPONENT(Collider)
public:
    bool trigger = false;
    Vec3 center;
    bool nav_obstacle = false;

    // The shape as it joins the physics world, sized by the object's scale (absolute).
    virtual Shape make_shape(Vec3 scale) const = 0;
    // Bounds in the object's own frame, before its scale: middle and half sizes.
    virtual void local_bounds(Vec3& middle, Vec3& half) const = 0;
    // Walkable surface in world space (terrain and meshes); others add nothing.
    virtual void world_triangles(std::vector<Vec3>& /*vertices*/, std::vector<int>& /*indices*/) const {}

    bool in_world() const { return system_ != nullptr; }
    // What moves it (its own object's body or one above it), or null when static.
    RigidBody* attached_rigid_body() const;
    // Leaves and joins again with its current sizes, trigger flag and motion.
    void refresh();

    void on_enable() override;
    void on_disable() override;

protected:
    // Drops what was made from the authored fields (refresh calls it).
    virtual void forget_made() {}

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;  // set while in the world
    std::uint32_t entry_ = 0;          // its place in the system's list
    bool warned_no_system_ = false;
};

}  // namespace fh
