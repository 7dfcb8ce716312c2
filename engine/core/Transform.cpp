/*
 * Converts between local values and world space, and edits the hierarchy those conversions depend
 * on. World values are worked out by recursion through the parents at each call, so a change to an
 * ancestor shows at the next read with nothing to refresh. World setters undo the parent's
 * transform and store a local value; look_at, rotate_around and translate go through them.
 * set_parent relinks both ends and passes on a change of active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace fh {

namespace {
// A zero divisor gives 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 5) is (3, 0, 1).
Vec3 divide(Vec3 a, Vec3 b) {
    auto d = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Vec3 Transform::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

void Transform::set_position(Vec3 p) { local_position_ = parent_ ? parent_->inverse_transform_point(p) : p; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_; }

void Transform::set_rotation(Quat q) {
    local_rotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
}

// Multiplies scales axis by axis and ignores the rotations between levels, so the skew of a turned
// child under an unevenly scaled parent is not represented.
Vec3 Transform::lossy_scale() const {
    return parent_ ? scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

Vec3 Transform::transform_point(Vec3 local) const { return position() + rotation() * scale(lossy_scale(), local); }

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    return divide(rotation().inverse() * (world - position()), lossy_scale());
}

void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // The limit is on the squared length: a target nearer than about 1e-6 units gives no usable
    // direction, and the rotation stays.
    if (d.length_squared() < 1e-12f) return;
    set_rotation(Quat::look_rotation(d, up));
}

void Transform::rotate(Vec3 euler_degrees, Space space) {
    Quat q = Quat::euler(euler_degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::own)
        set_local_rotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::axis_angle(axis, degrees);
    if (space == Space::own)
        set_local_rotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::axis_angle(axis, degrees);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    set_position(position() + (space == Space::own ? rotation() * delta : delta));
}

bool Transform::is_child_of(const Transform& other) const {
    // Starts at this, so a transform counts as its own child and set_parent also refuses to put an
    // object under itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_) return;
    if (parent && parent->is_child_of(*this)) {
        log_line("cannot put " + owner_->path() + " under its own child " + parent->owner_->path());
        return;
    }
    // Read before parent_ changes; afterwards these would be computed through the new parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 world_scale = lossy_scale();
    bool was_active = owner_->active_in_hierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        // World scale 2 under a parent of scale 4 becomes local scale 0.5.
        local_scale_ = parent_ ? divide(world_scale, parent_->lossy_scale()) : world_scale;
        set_position(pos);
        set_rotation(rot);
    }
    owner_->update_active_in_hierarchy(parent_ ? parent_->owner_->active_in_hierarchy() : true);
    if (was_active != owner_->active_in_hierarchy()) owner_->world().set_active_changed(*owner_, was_active);
}

// Each set_parent call erases the child from children_, which ends the loop and would invalidate a
// plain iteration.
void Transform::detach_children() {
    while (!children_.empty()) children_.back()->set_parent(nullptr, true);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same as "a/b".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_->name() == part && !c->owner_->is_destroyed()) {
                next = c;
                break;
            }
        t = next;
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace fh
