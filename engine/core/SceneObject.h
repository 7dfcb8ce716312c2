#pragma once
// A scene object: name, tag, layer, active flag, transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace fh {

class World;

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int layer);  // 0-31; anything else is refused with a log line

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const;
    // "/Root/Child/Grandchild"
    std::string path() const;

    // Destroyed or waiting for the end of the frame to go.
    bool is_destroyed() const { return destroyed_; }
    // What handles to it check: 0 once destroyed.
    std::uint64_t handle_serial() const { return handle_serial_; }
    std::uint32_t handle_slot() const { return handle_slot_; }

    // Components.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* get_component(const TypeInfo& type) const;
    template <class T>
    void get_components(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Self first, then the children depth-first in hierarchy order.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->object().get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) {
        if (!include_inactive && !active_in_hierarchy_) return;
        get_components(out);
        for (Transform* c : transform_.children())
            c->object().get_components_in_children(out, include_inactive);
    }
    // Self first, then the parents, nearest first.
    template <class T>
    T* get_component_in_parent() const {
        for (const SceneObject* o = this; o; o = o->parent())
            if (auto* t = o->get_component<T>()) return t;
        return nullptr;
    }

    // Named messages: every script on the object that has the operation gets it.
    // Returns whether any did. Inactive objects get nothing.
    bool send_message(std::string_view op, const Value& arg = {});
    // The object, then its parents.
    bool send_message_upwards(std::string_view op, const Value& arg = {});
    // Calls the operation on the first component that has it.
    bool call(std::string_view op, const Value& arg = {});

private:
    friend class World;
    friend class Transform;
    void update_active_in_hierarchy(bool parent_active);
    // Marks it destroyed; its handles read empty from now on.
    void mark_destroyed();

    World* world_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroyed_ = false;
    std::uint32_t handle_slot_ = 0;
    std::uint64_t handle_serial_ = 0;
    bool kept_ = false;  // survives scene loads
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return object_->transform(); }

}  // namespace fh
