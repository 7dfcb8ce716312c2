#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fh {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), id_(0), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_tag(std::string t) {
    tag_ = std::move(t);
    world_->objects_changed();
}

void SceneObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log_line(path() + ": layer " + std::to_string(layer) + " is outside 0-31");
        return;
    }
    layer_ = layer;
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active || destroyed_) return;
    bool was = active_in_hierarchy_;
    active_self_ = active;
    update_active_in_hierarchy(transform_.parent() ? transform_.parent()->object().active_in_hierarchy() : true);
    if (was != active_in_hierarchy_) world_->set_active_changed(*this, was);
}

void SceneObject::update_active_in_hierarchy(bool parent_active) {
    active_in_hierarchy_ = active_self_ && parent_active;
    for (Transform* c : transform_.children()) c->object().update_active_in_hierarchy(active_in_hierarchy_);
}

SceneObject* SceneObject::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

std::string SceneObject::path() const {
    std::string p = "/" + name_;
    for (const SceneObject* o = parent(); o; o = o->parent()) p = "/" + o->name_ + p;
    return p;
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
    Component& added = *components_.back();
    world_->component_attached(added);
    return added;
}

Component* SceneObject::get_component(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type_info().is_a(type)) return c.get();
    return nullptr;
}

bool SceneObject::send_message(std::string_view op, const Value& arg) {
    if (!active_in_hierarchy_ || destroyed_) return false;
    bool any = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (const OpInfo* info = c->type_info().find_op(op)) {
            info->call(*c, arg);
            any = true;
        }
    }
    return any;
}

bool SceneObject::send_message_upwards(std::string_view op, const Value& arg) {
    bool any = false;
    for (SceneObject* o = this; o; o = o->parent()) any = o->send_message(op, arg) || any;
    return any;
}

bool SceneObject::call(std::string_view op, const Value& arg) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (const OpInfo* info = c->type_info().find_op(op)) {
            info->call(*c, arg);
            return true;
        }
    }
    return false;
}

}  // namespace fh
