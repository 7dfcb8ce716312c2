/*
 * Keeps a scene object's components, active state and named messages, and the slot table that lets
 * handles notice its destruction. Each object takes a slot and a fresh serial from its thread's
 * table when built, and the slot is zeroed when the object is marked destroyed or destructed. A
 * reused slot gets a new serial, so an old handle's serial cannot match it. Changes of tag,
 * effective active state and components are reported to the world.
 */
#include "engine/core/SceneObject.h"

#include <atomic>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fh {

namespace detail {
thread_local constinit HandleSlots handle_slots;
}  // namespace detail

namespace {

// Starts at 1 because serial 0 means no live handle. The counter is shared by all threads and only
// uniqueness matters, so relaxed ordering is enough.
std::atomic<std::uint64_t> next_handle_serial{1};

// The storage behind this thread's handle slots.
struct HandleStore {
    std::vector<std::uint64_t> serials;
    std::vector<std::uint32_t> free;
    ~HandleStore();
};
// Set once the thread's store is gone: objects that outlive it (statics at exit) leave
// it alone, and their handles read empty.
thread_local bool handle_store_gone = false;
thread_local HandleStore handle_store;

HandleStore::~HandleStore() {
    handle_store_gone = true;
    // The published view points into the vector about to be freed, so it is emptied first.
    detail::handle_slots = {};
}

void take_handle_slot(std::uint32_t& slot, std::uint64_t& serial) {
    if (handle_store_gone) return;
    HandleStore& store = handle_store;
    if (store.free.empty()) {
        slot = static_cast<std::uint32_t>(store.serials.size());
        store.serials.push_back(0);
    } else {
        slot = store.free.back();
        store.free.pop_back();
    }
    serial = next_handle_serial.fetch_add(1, std::memory_order_relaxed);
    store.serials[slot] = serial;
    // Published again after every take, since push_back may have moved the serials to new storage.
    detail::handle_slots = {store.serials.data(), static_cast<std::uint32_t>(store.serials.size())};
}

void give_handle_slot(std::uint32_t slot, std::uint64_t& serial) {
    // Both mark_destroyed and the destructor come here. The zeroed serial makes the second call do
    // nothing; otherwise the slot would enter the free list twice and two objects could share it.
    if (serial == 0) return;
    serial = 0;
    if (handle_store_gone) return;
    HandleStore& store = handle_store;
    store.serials[slot] = 0;
    store.free.push_back(slot);
}

}  // namespace

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), id_(0), name_(std::move(name)), transform_(*this) {
    take_handle_slot(handle_slot_, handle_serial_);
}

SceneObject::~SceneObject() { give_handle_slot(handle_slot_, handle_serial_); }

void SceneObject::mark_destroyed() {
    destroyed_ = true;
    give_handle_slot(handle_slot_, handle_serial_);
}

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
    // The world hears only of a change in effective state. Activating an object under an inactive
    // parent sets its own flag, but it stays inactive in the hierarchy and nothing is reported.
    if (was != active_in_hierarchy_) world_->set_active_changed(*this, was);
}

void SceneObject::update_active_in_hierarchy(bool parent_active) {
    active_in_hierarchy_ = active_self_ && parent_active;
    // Children keep their own flags, so a child switched off by itself stays off when its parent
    // comes back.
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
    // Set before the world is told, because the component's world() and object() go through this
    // pointer.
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
        // The component itself is on the heap, so this pointer survives the vector growing during
        // the call. The size is read again each round, so components added by a receiver get the
        // message too.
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
    // The send stands left of the || so that an earlier success does not short-circuit it and skip
    // the remaining parents.
    for (SceneObject* o = this; o; o = o->parent()) any = o->send_message(op, arg) || any;
    return any;
}

// Unlike send_message, this ignores the active and destroyed flags and stops at the first
// component that has the operation.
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
