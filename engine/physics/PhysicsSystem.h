#pragma once
// The scene set's physics: owns the PhysicsWorld and keeps it in step with the scene's
// colliders and rigid bodies. Each fixed step it puts static and kinematic colliders
// where their objects are, simulates, moves the objects of dynamic bodies, then tells
// the scripts on both objects of every contact that began or ended.
//
// Rays see colliders where the last physics step put them (objects moved since are
// taken up by the next step).
//
// Scripts reach it through the scene set:
//   auto* physics = world().find_system<fh::PhysicsSystem>();
//   if (auto hit = physics->raycast(from, dir, 100, fh::layer_bit(8))) hit->object->...
//
// Taps: with an InputSystem in the scene set (found when this system is made and at
// every frame until one is, or given by serve_taps), each pointer-down casts a ray from
// the main camera through that point, and the scripts on the hit collider's object get
// on_tap(). Taps hit triggers too.
//
// A dynamic rigid body is one collider (the first on its object); colliders below it
// follow it as kinematic parts and should not overlap that collider, or they push it.
//
// Contacts: enter and exit once per pair. A collider that leaves (disabled, deactivated,
// destroyed) ends its contacts at once: the survivor's scripts get the exit while the
// leaving collider can still be read. Nothing hands out a collider after it has left.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace fh {

class Camera;
class Collider;
class InputSystem;
class RigidBody;

constexpr std::uint32_t layer_bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

class PhysicsSystem : public System {
public:
    // Adds itself to the world; must go before the world does.
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    World& world() const { return world_; }
    PhysicsWorld& bodies() { return physics_; }
    const PhysicsWorld& bodies() const { return physics_; }

    void before_frame(float unscaled_dt) override;
    void physics_step(float fixed_dt) override;

    // Layer collision matrix (all pairs on at first). An off pair neither collides nor
    // reports contacts.
    void set_layers_collide(int a, int b, bool collide) { physics_.set_layers_collide(a, b, collide); }
    bool layers_collide(int a, int b) const { return physics_.layers_collide(a, b); }
    void set_gravity(Vec3 g) { physics_.set_gravity(g); }
    Vec3 gravity() const { return physics_.gravity(); }

    // The closest collider on the ray within length. Layers outside the mask are never
    // hit; triggers only when asked.
    std::optional<RaycastHit> raycast(Vec3 from, Vec3 dir, float length, std::uint32_t layer_mask = all_layers,
                                      bool include_triggers = false) const;
    std::optional<RaycastHit> raycast(const Ray& ray, float length, std::uint32_t layer_mask = all_layers,
                                      bool include_triggers = false) const {
        return raycast(ray.origin, ray.direction, length, layer_mask, include_triggers);
    }
    // From a camera through a viewport point (0..1 from the bottom left) or a screen
    // point (pixels), as far as the camera's far plane.
    std::optional<RaycastHit> raycast_from_camera(const Camera& camera, Vec2 viewport,
                                                  std::uint32_t layer_mask = all_layers,
                                                  bool include_triggers = false) const;
    std::optional<RaycastHit> raycast_from_screen(const Camera& camera, Vec2 pixels,
                                                  std::uint32_t layer_mask = all_layers,
                                                  bool include_triggers = false) const;

    // Taps: the input system whose pointer-downs are cast into the scene (null: none).
    void serve_taps(InputSystem* input);
    // The object whose collider is under a screen point, seen from the main camera.
    SceneObject* object_at_screen(Vec2 pixels) const;

    std::size_t collider_count() const { return live_; }
    // Every collider in the world, in the order they joined (gaps skipped).
    void colliders(std::vector<Collider*>& out) const;

    // Used by Collider and RigidBody.
    void join(Collider& c);
    void leave(Collider& c);
    void rigid_body_changed(RigidBody& body);
    void refresh_body(RigidBody& body);  // its mass and kinematic flag, now
    BodyId body_of(const Collider& c) const;

private:
    enum class Motion : std::uint8_t { fixed, part, kinematic, dynamic };

    struct Entry {
        Collider* collider = nullptr;  // null: free
        RigidBody* body = nullptr;     // the rigid body it is (kinematic or dynamic only)
        BodyId id;
        std::uint32_t generation = 1;
        Motion motion = Motion::fixed;
        int layer = 0;
        bool trigger = false;
        bool kinematic = false;  // as applied, for bodies
        float mass = 0;
        std::uint64_t group = 0;  // as given to the world: the moving thing it is part of
        bool listened = true;     // a script on its object handles contacts
        Vec3 position;  // pose last put into or read from the world
        Quat rotation;
    };
    struct Pair {
        std::uint32_t a, b;          // entry indices
        std::uint32_t gen_a, gen_b;  // their generations
        bool trigger;
    };

    static std::uint64_t handle(std::uint32_t index, std::uint32_t generation) {
        return (static_cast<std::uint64_t>(generation) << 32) | index;
    }
    const Entry* entry_of(std::uint64_t user_value) const;
    bool valid(std::uint32_t index, std::uint32_t generation) const;
    Motion motion_for(Collider& c, RigidBody*& body) const;
    void apply_motion(Entry& e, Motion m, RigidBody* body);
    void sync(Entry& e, Vec3 gravity);
    static std::uint64_t group_for(const Entry& e);
    static bool listened(const SceneObject& o);
    void update_contact_filter(Entry& e);
    void deliver(const ContactEvent& event);
    void connect_taps();

    World& world_;
    PhysicsWorld physics_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::vector<RigidBody*> bodies_;  // joined, to let go of when this system goes
    std::vector<Pair> pairs_;
    std::vector<ContactEvent> events_;  // this step's, copied: scripts may change the world
    InputSystem* taps_ = nullptr;
    bool taps_given_ = false;  // serve_taps was called: no looking for one
};

}  // namespace fh
