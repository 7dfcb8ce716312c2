#pragma once
// A scene set with a physics system, one physics step a frame, and helpers to place
// colliders on objects and to record what their scripts are told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace fh::test {

// Writes down every contact hook, as "kind OtherName".
class ContactLog : public Script {
    FH_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    Collision last_enter;

    void on_trigger_enter(Collider& c) override { events.push_back("trigger_enter " + c.object().name()); }
    void on_trigger_exit(Collider& c) override { events.push_back("trigger_exit " + c.object().name()); }
    void on_collision_enter(Collision& c) override {
        events.push_back("collision_enter " + c.object->name());
        last_enter = c;
    }
    void on_collision_exit(Collision& c) override { events.push_back("collision_exit " + c.object->name()); }
};

inline const TypeInfo& ContactLog::static_type() {
    return define_type<ContactLog>("ContactLog", [](auto& t) { t.template base<Script>(); });
}

class ScenePhysicsTest : public ::testing::Test {
protected:
    static constexpr float frame_s = 0.02f;  // one physics step a frame

    World world;
    PhysicsSystem physics{world};

    SceneObject& object(const std::string& name, Vec3 at, int layer = 0) {
        SceneObject& o = world.create_object(name);
        o.set_layer(layer);
        o.transform().set_position(at);
        return o;
    }
    BoxCollider& box(const std::string& name, Vec3 at, Vec3 size, int layer = 0) {
        auto& c = object(name, at, layer).add_component<BoxCollider>();
        c.size = size;
        c.refresh();
        return c;
    }
    // A 20 x 20 m slab whose top is at y = 0.
    BoxCollider& floor(int layer = 0) { return box("Floor", {0, -0.5f, 0}, {20, 1, 20}, layer); }
    RigidBody& ball(const std::string& name, Vec3 at, int layer = 0, float mass = 1) {
        SceneObject& o = object(name, at, layer);
        o.add_component<SphereCollider>();
        auto& body = o.add_component<RigidBody>();
        body.mass = mass;
        return body;
    }
    ContactLog& log_of(SceneObject& o) { return o.add_component<ContactLog>(); }

    void run(float seconds) {
        const int frames = static_cast<int>(seconds / frame_s + 0.5f);
        for (int i = 0; i < frames; ++i) world.step(frame_s);
    }
};

}  // namespace fh::test
