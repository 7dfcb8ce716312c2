/*
 * Passes pushes and velocity queries on to a body in the physics world, through the PhysicsSystem
 * found on enable. Calls get through only while system_ and driven_ are both set. The writing
 * calls log a failure and refresh the body first; the reading calls quietly return a default.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace fh {

const TypeInfo& RigidBody::static_type() {
    return define_type<RigidBody>("RigidBody", [](auto& t) {
        t.template base<Component>();
        t.field("mass", &RigidBody::mass);
        t.field("kinematic", &RigidBody::kinematic);
        t.field("gravity", &RigidBody::use_gravity);
    });
}

void RigidBody::on_enable() {
    joined_ = true;
    system_ = world().find_system<PhysicsSystem>();
    if (system_) system_->rigid_body_changed(*this);
}

void RigidBody::on_disable() {
    // Cleared before the system is told, so that it sees a body that has left. system_ is dropped
    // last because the call needs it.
    joined_ = false;
    if (system_) system_->rigid_body_changed(*this);
    system_ = nullptr;
}

bool RigidBody::usable(const char* call) const {
    if (system_ && driven_) return true;
    // warned_ is never reset, so a component logs one failure in its life, whichever call came
    // first.
    if (!warned_) {
        warned_ = true;
        log_line(std::string("RigidBody on ") + object().path() + ": " + call +
                 (system_ ? ": it has no collider in the physics world" : ": no physics system"));
    }
    return false;
}

void RigidBody::add_force(Vec3 amount, ForceMode mode) {
    if (!usable("add_force")) return;
    system_->refresh_body(*this);  // a body made dynamic this frame can be pushed at once
    system_->bodies().add_force(system_->body_of(*driven_), amount, mode);
}

Vec3 RigidBody::velocity() const {
    if (!system_ || !driven_) return {};
    return system_->bodies().velocity(system_->body_of(*driven_));
}

void RigidBody::set_velocity(Vec3 v) {
    if (!usable("set_velocity")) return;
    system_->refresh_body(*this);
    system_->bodies().set_velocity(system_->body_of(*driven_), v);
}

bool RigidBody::sleeping() const {
    return system_ && driven_ && system_->bodies().sleeping(system_->body_of(*driven_));
}

}  // namespace fh
