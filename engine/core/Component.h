#pragma once
// A component: a part of a scene object with an enabled flag and reflection.

#include <string>

#include "engine/core/TypeInfo.h"

namespace fh {

class SceneObject;
class World;
class Transform;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static const TypeInfo& static_type();
    virtual const TypeInfo& type_info() const { return static_type(); }

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool active_and_enabled() const;

    // Engine components override these to join or leave their system.
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;  // on_enable has run and on_disable has not
};

template <class T>
Ref<T>::Ref(T* c) : object_(c ? &static_cast<Component*>(c)->object() : nullptr), component_(c) {}

}  // namespace fh
