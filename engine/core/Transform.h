/*
 * Stores one set of local values per object and the raw links that form the tree; no world value
 * is cached. The inline accessors either touch the local fields or go through rotation(), which
 * walks up to the root. Parent and child links mirror each other, so a change to one side needs
 * the matching change to the other, as set_parent makes it.
 */
#pragma once
// Position, rotation and scale of a scene object relative to its parent.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace fh {

class SceneObject;

enum class Space { own, world };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    // Other transforms hold this one's address in parent_ and children_, so a copy would carry
    // links that nothing points back to.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // Local values, relative to the parent.
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) { local_position_ = p; }
    Quat local_rotation() const { return local_rotation_; }
    // Normalising here keeps rounding errors from building up when rotate multiplies again and
    // again.
    void set_local_rotation(Quat q) { local_rotation_ = q.normalized(); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }
    Vec3 local_euler_angles() const { return local_rotation_.to_euler(); }
    void set_local_euler_angles(Vec3 e) { local_rotation_ = Quat::euler(e); }

    // World values.
    Vec3 position() const;
    void set_position(Vec3 p);
    Quat rotation() const;
    void set_rotation(Quat q);
    Vec3 euler_angles() const { return rotation().to_euler(); }
    void set_euler_angles(Vec3 e) { set_rotation(Quat::euler(e)); }
    Vec3 lossy_scale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    void look_at(Vec3 target, Vec3 up = Vec3::up());
    void rotate(Vec3 euler_degrees, Space space = Space::own);
    void rotate(Vec3 axis, float degrees, Space space = Space::own);
    void rotate_around(Vec3 point, Vec3 axis, float degrees);
    void translate(Vec3 delta, Space space = Space::own);

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    // Applies the rotation only; position and scale are left out, so the vector keeps its length.
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // keep_world: the object stays where it is in the world; otherwise its local values stay.
    void set_parent(Transform* parent, bool keep_world = true);
    void detach_children();
    size_t child_count() const { return children_.size(); }
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // This is the live list: reparenting a child while looping over it invalidates the iterators.
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool is_child_of(const Transform& other) const;
    int sibling_index() const;

private:
    friend class World;
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    // Pointers that are not owned. set_parent appends at the end, and find and sibling_index go by
    // this order.
    std::vector<Transform*> children_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    // Starts at one because scales multiply down the tree; a zero would collapse everything below.
    Vec3 local_scale_ = Vec3::one();
};

}  // namespace fh
