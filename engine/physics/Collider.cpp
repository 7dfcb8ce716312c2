/*
 * Ties a collider's time in the physics world to its enabled state: enabling joins the
 * PhysicsSystem, disabling leaves it, and refresh does both to take up changed fields.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace fh {

const TypeInfo& Collider::static_type() {
    return define_type<Collider>("Collider", [](auto& t) {
        t.template base<Component>();
        t.field("trigger", &Collider::trigger);
        t.field("center", &Collider::center);
        t.field("nav_obstacle", &Collider::nav_obstacle);
    });
}

void Collider::on_enable() {
    auto* physics = world().find_system<PhysicsSystem>();
    if (!physics) {
        // Enabling again without a physics system stays quiet after the first log line.
        if (!warned_no_system_) {
            warned_no_system_ = true;
            log_line(type_info().name + " on " + object().path() + ": no physics system; it is not in the physics world");
        }
        return;
    }
    physics->join(*this);
}

void Collider::on_disable() {
    if (system_) system_->leave(*this);
}

RigidBody* Collider::attached_rigid_body() const {
    // The search starts at the collider's own object and the nearest joined body wins; one that
    // has not joined is passed over.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* body = o->get_component<RigidBody>(); body && body->joined()) return body;
    return nullptr;
}

void Collider::refresh() {
    // One that could not join before (a bad size) tries again.
    PhysicsSystem* physics = system_ ? system_ : active_and_enabled() ? world().find_system<PhysicsSystem>() : nullptr;
    // The system was noted above because leaving may clear system_. What was made is dropped
    // between leaving and joining, so the join works from current fields; a disabled collider only
    // forgets.
    if (system_) system_->leave(*this);
    forget_made();
    if (physics) physics->join(*this);
}

}  // namespace fh
