/*
 * Casts one ray per physics step from its object's position and logs the name of what it hits; the
 * result goes nowhere else.
 */
#include "game/wildlife/LungsPartsRayCheck.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace fh {

namespace {
constexpr float ray_length = 100;
}

const TypeInfo& LungsPartsRayCheck::static_type() {
    return define_type<LungsPartsRayCheck>("LungsPartsRayCheck", [](auto& t) { t.template base<Script>(); });
}

void LungsPartsRayCheck::on_physics_step() {
    auto* physics = world().find_system<PhysicsSystem>();
    if (!physics) {
        // This runs every physics step, so the warning is given once instead of filling the log.
        world().warn_once(*this, "no physics",
                          "LungsPartsRayCheck on " + object().path() + ": no physics system; nothing to find");
        return;
    }
    // The direction is a fixed world axis: turning the object does not turn the ray.
    if (auto hit = physics->raycast(transform().position(), Vec3::forward(), ray_length))
        log("Found an object - distance: " + hit->object->name());
}

}  // namespace fh
