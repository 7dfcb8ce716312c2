/*
 * Enters the collider types and the rigid body into the global type registry, through which
 * content files and the console reach them; a new physics component needs its own line here.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace fh {

void register_physics_types() {
    auto& r = TypeRegistry::global();
    r.add<Collider>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<TerrainCollider>();
    r.add<MeshCollider>();
    r.add<RigidBody>();
}

}  // namespace fh
