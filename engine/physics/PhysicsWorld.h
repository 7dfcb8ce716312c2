#pragma once
// A world of rigid bodies addressed by handles: shapes, layers and their collision
// matrix, ray casts, and the contacts that begin and end in each fixed step.
// Knows nothing of scene objects; each body carries a user value for whoever owns it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/RayHit.h"

namespace fh {

constexpr int layer_count = 32;
constexpr std::uint32_t all_layers = 0xFFFFFFFFu;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. A bad description is logged and gives an invalid id. Calls with an id
    // that is invalid or removed are logged and do nothing (getters return defaults).
    BodyId add_body(const BodyDesc& desc);
    void remove_body(BodyId id);
    bool contains(BodyId id) const;
    std::size_t body_count() const;

    void set_enabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;
    void set_layer(BodyId id, int layer);
    int layer(BodyId id) const;
    void set_trigger(BodyId id, bool trigger);
    bool trigger(BodyId id) const;
    void set_kinematic(BodyId id, bool kinematic);
    bool kinematic(BodyId id) const;
    void set_mass(BodyId id, float mass);  // 0 makes it static
    float mass(BodyId id) const;
    std::uint64_t user_value(BodyId id) const;
    // As in BodyDesc; a change renews the body's pairs.
    void set_contact_filter(BodyId id, std::uint64_t group, bool listened);

    // Teleports a static or dynamic body; a kinematic body sweeps there over the next
    // step, pushing what is in its way.
    void set_transform(BodyId id, Vec3 position, Quat rotation);
    BodyPose transform(BodyId id) const;

    // Dynamic bodies only. A force acts during the next step; an impulse at once.
    void add_force(BodyId id, Vec3 amount, ForceMode mode = ForceMode::force);
    Vec3 velocity(BodyId id) const;
    void set_velocity(BodyId id, Vec3 velocity);
    bool sleeping(BodyId id) const;

    // Layer collision matrix, all pairs on at first. An off pair neither collides
    // nor reports contacts.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    void set_gravity(Vec3 gravity);
    Vec3 gravity() const;

    // Closest hit along dir within length. Disabled bodies and layers outside the
    // mask are never hit; triggers only when asked.
    std::optional<RayHit> raycast(Vec3 from, Vec3 dir, float length,
                                  std::uint32_t layer_mask = all_layers,
                                  bool include_triggers = false) const;
    // Every body on the ray, nearest first, into hits (cleared first). Returns the count.
    std::size_t raycast_all(Vec3 from, Vec3 dir, float length, std::vector<RayHit>& hits,
                            std::uint32_t layer_mask = all_layers,
                            bool include_triggers = false) const;

    // One fixed step of dt seconds; then contact_events() holds what began and ended
    // in it, once per entry: a pair with a trigger in it gives trigger events, two solid
    // bodies collision events, two static bodies nothing (kinematic ones count as
    // moving, unless neither of the two is listened to); bodies of one group nothing. Sleeping bodies keep their contacts. Contacts ended by removing or
    // disabling a body between steps are reported by the next step.
    void step(float dt);
    const std::vector<ContactEvent>& contact_events() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
