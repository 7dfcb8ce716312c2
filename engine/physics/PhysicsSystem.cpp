/*
 * Mirrors the scene's colliders into the physics world and carries the results back. Each collider
 * that joins gets an entry, and its index and generation travel through the physics world as the
 * body's user value, so ray hits and contacts can be traced back or recognised as stale. A fixed
 * step pushes scene changes in, simulates, writes dynamic poses out and then runs script
 * callbacks. Those callbacks may add or remove colliders, so entries are looked up again around
 * them and pairs are recorded before anyone is told.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"

namespace fh {

namespace {

// Mirrored objects have negative scale; shapes are built from its size alone, so (-2, 1, 1)
// becomes (2, 1, 1).
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bad masses are refused at the body; a body still needs one to move.
float usable_mass(const RigidBody& body) {
    if (std::isfinite(body.mass) && body.mass > 0) return body.mass;
    log_line("RigidBody on " + body.object().path() + ": mass must be above 0, not " + format_float(body.mass) +
             "; using 1");
    return 1;
}

// Calls f on every enabled script of an active object; the object may go on the way.
template <class F>
void each_script(SceneObject& o, F&& f) {
    // Components are walked by index and the size is read again each turn, because f may add or
    // remove some. The reference is tested before the object is touched again.
    if (o.is_destroyed() || !o.active_in_hierarchy()) return;
    ObjectRef ref(&o);
    for (std::size_t i = 0; ref && !o.is_destroyed() && i < o.components().size(); ++i)
        if (auto* s = dynamic_cast<Script*>(o.components()[i].get()); s && s->active_and_enabled()) f(*s);
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    entries_.reserve(64);
    pairs_.reserve(64);
    events_.reserve(64);
    world_.add_system(this);
    connect_taps();
}

// Colliders and bodies hold pointers back to this system, so they are cleared here. The input
// system is looked up again and compared by address, since the stored pointer may refer to one
// that has already gone.
PhysicsSystem::~PhysicsSystem() {
    // The input system may outlive this one; it must not call back into it.
    if (taps_ && world_.find_system<InputSystem>() == taps_) taps_->set_tap_finder({});
    for (Entry& e : entries_)
        if (e.collider) e.collider->system_ = nullptr;
    for (RigidBody* b : bodies_) {
        b->system_ = nullptr;
        b->driven_ = nullptr;
    }
    world_.remove_system(this);
}

// ---- taps ----

void PhysicsSystem::connect_taps() {
    // Does nothing once an input system is held or serve_taps has made the choice, so the search
    // before each frame cannot override it.
    if (taps_given_ || taps_) return;
    if (auto* input = world_.find_system<InputSystem>()) {
        taps_ = input;
        input->set_tap_finder([this](Vec2 at) { return object_at_screen(at); });
    }
}

// Even null counts as a choice: it disconnects the current input system and stops the search for
// another. The old system loses its finder first, so only one calls back here.
void PhysicsSystem::serve_taps(InputSystem* input) {
    taps_given_ = true;
    if (taps_ && taps_ != input) taps_->set_tap_finder({});
    taps_ = input;
    if (input) input->set_tap_finder([this](Vec2 at) { return object_at_screen(at); });
}

void PhysicsSystem::before_frame(float) {
    if (!taps_ && !taps_given_) connect_taps();
}

SceneObject* PhysicsSystem::object_at_screen(Vec2 pixels) const {
    const Camera* camera = Camera::main(world_);
    if (!camera) return nullptr;
    auto hit = raycast_from_screen(*camera, pixels, all_layers, true);
    return hit ? hit->object : nullptr;
}

// ---- rays ----

const PhysicsSystem::Entry* PhysicsSystem::entry_of(std::uint64_t user_value) const {
    // The low half is the index and the high half the generation: entry 5 in generation 3 is
    // 0x0000000300000005. After that collider leaves, the generation is 4 and the old value finds
    // nothing.
    const auto index = static_cast<std::uint32_t>(user_value & 0xFFFFFFFFu);
    const auto generation = static_cast<std::uint32_t>(user_value >> 32);
    if (index >= entries_.size()) return nullptr;
    const Entry& e = entries_[index];
    return e.collider && e.generation == generation ? &e : nullptr;
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 from, Vec3 dir, float length, std::uint32_t layer_mask,
                                                 bool include_triggers) const {
    auto hit = physics_.raycast(from, dir, length, layer_mask, include_triggers);
    if (!hit) return std::nullopt;
    const Entry* e = entry_of(hit->user_value);
    // A hit on an object already destroyed ends the query with no result; colliders behind it are
    // not tried.
    if (!e || e->collider->object().is_destroyed()) return std::nullopt;
    return RaycastHit{hit->point, hit->normal, hit->distance, e->collider, &e->collider->object()};
}

std::optional<RaycastHit> PhysicsSystem::raycast_from_camera(const Camera& camera, Vec2 viewport,
                                                             std::uint32_t layer_mask, bool include_triggers) const {
    const Ray ray = camera.viewport_to_ray(viewport);
    // The ray covers the clip range, for example 0.5 to 100 gives 99.5 m. The lower limit is there
    // because the physics world rejects a length of 0 or less.
    return raycast(ray, std::max(camera.far_clip - camera.near_clip, 1e-3f), layer_mask, include_triggers);
}

std::optional<RaycastHit> PhysicsSystem::raycast_from_screen(const Camera& camera, Vec2 pixels,
                                                             std::uint32_t layer_mask, bool include_triggers) const {
    const Ray ray = camera.screen_to_ray(pixels);
    return raycast(ray, std::max(camera.far_clip - camera.near_clip, 1e-3f), layer_mask, include_triggers);
}

// ---- colliders and bodies ----

void PhysicsSystem::colliders(std::vector<Collider*>& out) const {
    for (const Entry& e : entries_)
        if (e.collider) out.push_back(e.collider);
}

BodyId PhysicsSystem::body_of(const Collider& c) const {
    return c.system_ == this ? entries_[c.entry_].id : BodyId{};
}

// Sets body only when this collider is to be the rigid body itself. The first collider to claim a
// joined body holds it through driven_; others attached to a rigid body become parts. Terrain and
// meshes are tested first, as they stay fixed whatever body they sit on.
PhysicsSystem::Motion PhysicsSystem::motion_for(Collider& c, RigidBody*& body) const {
    body = nullptr;
    if (dynamic_cast<TerrainCollider*>(&c) || dynamic_cast<MeshCollider*>(&c)) return Motion::fixed;
    auto* own = c.object().get_component<RigidBody>();
    if (own && own->joined_ && (!own->driven_ || own->driven_ == &c)) {
        body = own;
        return own->kinematic ? Motion::kinematic : Motion::dynamic;
    }
    return c.attached_rigid_body() ? Motion::part : Motion::fixed;
}

void PhysicsSystem::join(Collider& c) {
    if (c.system_) return;
    SceneObject& o = c.object();
    // The shape is checked before a slot is taken, so a refusal leaves nothing to undo.
    Shape shape = c.make_shape(absolute(c.transform().lossy_scale()));
    if (std::string problem = shape.problem(); !problem.empty()) {
        log_line(c.type_info().name + " on " + o.path() + ": " + problem + "; it is not in the physics world");
        return;
    }
    RigidBody* body = nullptr;
    const Motion motion = motion_for(c, body);

    std::uint32_t index;
    // A reused slot keeps the generation that leave raised, which tells its new collider from the
    // old one.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];

    BodyDesc d;
    d.shape = std::move(shape);
    d.position = o.transform().position();
    d.rotation = o.transform().rotation();
    d.layer = o.layer();
    d.trigger = c.trigger;
    // Parts are kinematic to the physics world: they go where their object goes and have no mass
    // of their own.
    d.kinematic = motion == Motion::kinematic || motion == Motion::part;
    d.mass = motion == Motion::dynamic ? usable_mass(*body) : 0;
    d.user_value = handle(index, e.generation);
    // group_for reads the collider, body and motion from the entry, so they are set before the
    // physics world has accepted the body and cleared again if it refuses.
    e.collider = &c;
    e.body = body;
    e.motion = motion;
    e.group = d.group = group_for(e);
    e.listened = d.listened = listened(o);
    e.id = physics_.add_body(d);
    if (!e.id.valid()) {  // the physics world said why
        e.collider = nullptr;
        e.body = nullptr;
        free_.push_back(index);
        return;
    }
    e.collider = &c;
    e.body = body;
    e.motion = motion;
    e.layer = d.layer;
    e.trigger = d.trigger;
    // These are the authored values, kept for comparison in sync. A mass of -2 runs as 1 but is
    // stored as -2, so it is not seen as a change on every step.
    e.kinematic = body && body->kinematic;
    e.mass = body ? body->mass : 0;
    e.position = d.position;
    e.rotation = d.rotation;
    // Claims the rigid body; from here motion_for makes any other collider on its object a part.
    if (body) body->driven_ = &c;
    c.system_ = this;
    c.entry_ = index;
    ++live_;
}

// Takes the collider out completely before any script runs, so a callback that calls leave again
// for it returns at once and lookups no longer find it. Only then are the survivors told, and last
// the rigid body may pass to another collider.
void PhysicsSystem::leave(Collider& c) {
    if (c.system_ != this) return;
    const std::uint32_t index = c.entry_;
    Entry& e = entries_[index];
    RigidBody* body = e.body && e.body->driven_ == &c ? e.body : nullptr;
    if (body) body->driven_ = nullptr;
    physics_.remove_body(e.id);
    c.system_ = nullptr;
    e.collider = nullptr;
    e.body = nullptr;
    // Makes every handle and pair made for this collider stale, even after the slot is reused.
    ++e.generation;
    free_.push_back(index);
    --live_;

    // Its pairs end now, while it can still be read; the world's own exits for the
    // removed body come next step and find no entry.
    std::vector<Pair> ended;
    // All its pairs are collected before scripts are called, as a callback may change pairs_.
    // Removal moves the last pair into the gap, so i stays to examine it.
    for (std::size_t i = 0; i < pairs_.size();) {
        if (pairs_[i].a == index || pairs_[i].b == index) {
            ended.push_back(pairs_[i]);
            pairs_[i] = pairs_.back();
            pairs_.pop_back();
        } else {
            ++i;
        }
    }
    for (const Pair& p : ended) {
        const bool a_left = p.a == index;
        const std::uint32_t other = a_left ? p.b : p.a, other_gen = a_left ? p.gen_b : p.gen_a;
        // A script called for an earlier pair may have removed this survivor, or its slot may hold
        // another collider by now.
        if (!valid(other, other_gen)) continue;
        SceneObject& survivor = entries_[other].collider->object();
        if (p.trigger) {
            each_script(survivor, [&](Script& s) {
                if (valid(other, other_gen)) s.on_trigger_exit(c);
            });
        } else {
            Collision hit;
            hit.collider = &c;
            hit.object = &c.object();
            hit.rigid_body = c.attached_rigid_body();
            each_script(survivor, [&](Script& s) {
                if (valid(other, other_gen)) s.on_collision_exit(hit);
            });
        }
    }

    // Another collider on the body's object may now be the body.
    if (body && body->joined_) rigid_body_changed(*body);
}

void PhysicsSystem::apply_motion(Entry& e, Motion m, RigidBody* body) {
    // The previous body is released only if this collider was driving it; another collider may
    // hold it by now.
    if (e.body && e.body != body && e.body->driven_ == e.collider) e.body->driven_ = nullptr;
    switch (m) {
    case Motion::dynamic:
        physics_.set_kinematic(e.id, false);
        physics_.set_mass(e.id, usable_mass(*body));
        break;
    case Motion::kinematic:
    case Motion::part:
        // The mass can stay as it is, because the physics world looks at the kinematic flag first.
        physics_.set_kinematic(e.id, true);
        break;
    case Motion::fixed:
        // Both calls are needed: the physics world treats a body as fixed only when it is not
        // kinematic and its mass is 0.
        physics_.set_kinematic(e.id, false);
        physics_.set_mass(e.id, 0);
        break;
    }
    // Stored before update_contact_filter, which derives the group from the new motion and body.
    e.motion = m;
    e.body = body;
    e.kinematic = body && body->kinematic;
    e.mass = body ? body->mass : 0;
    if (body) body->driven_ = e.collider;
    update_contact_filter(e);
}

// The colliders of one rigid body share its object's id; static ones have none.
std::uint64_t PhysicsSystem::group_for(const Entry& e) {
    // Bodies with the same non-zero group never touch, which keeps the parts of one rigid body
    // from colliding with each other. Adding 1 keeps 0 free to mean no group, even for an object
    // whose id is 0.
    switch (e.motion) {
    case Motion::fixed: return 0;
    case Motion::kinematic:
    case Motion::dynamic: return e.body ? e.body->object().id() + 1 : 0;
    case Motion::part: {
        const RigidBody* body = e.collider->attached_rigid_body();
        return body ? body->object().id() + 1 : 0;
    }
    }
    return 0;
}

// Contacts go to the scripts on the collider's own object. A script class with no type
// of its own might handle them.
bool PhysicsSystem::listened(const SceneObject& o) {
    const TypeInfo& script = Script::static_type();
    for (const auto& c : o.components()) {
        const TypeInfo& t = c->type_info();
        if (t.contact_hooks || &t == &script) return true;
    }
    return false;
}

// Passes on only real changes, because a new filter makes the physics world wake touching bodies
// and add this one again to renew its pairs.
void PhysicsSystem::update_contact_filter(Entry& e) {
    const std::uint64_t group = group_for(e);
    const bool heard = listened(e.collider->object());
    if (group == e.group && heard == e.listened) return;
    e.group = group;
    e.listened = heard;
    physics_.set_contact_filter(e.id, group, heard);
}

// Updates the list of joined bodies, then works out the motion of each collider on or below the
// object again. Used both when a body joins or leaves and when the collider that drove it has
// gone.
void PhysicsSystem::rigid_body_changed(RigidBody& body) {
    auto it = std::find(bodies_.begin(), bodies_.end(), &body);
    if (body.joined_ && it == bodies_.end()) bodies_.push_back(&body);
    if (!body.joined_ && it != bodies_.end()) bodies_.erase(it);
    if (!body.joined_) body.driven_ = nullptr;

    // Its object's colliders first, so the first of them becomes the body.
    std::vector<Collider*> found;
    body.object().get_components_in_children(found, true);
    for (Collider* c : found) {
        if (c->system_ != this) continue;
        RigidBody* moved_by = nullptr;
        // Depends on the loop order: apply_motion sets driven_ for the first collider that
        // qualifies, so later ones on that object come out as parts.
        const Motion m = motion_for(*c, moved_by);
        Entry& e = entries_[c->entry_];
        if (m != e.motion || moved_by != e.body) apply_motion(e, m, moved_by);
    }
}

// Applies a changed mass or kinematic flag at once instead of at the next step. The entry then
// holds the new values, so sync does not apply them a second time.
void PhysicsSystem::refresh_body(RigidBody& body) {
    if (!body.driven_ || body.driven_->system_ != this) return;
    Entry& e = entries_[body.driven_->entry_];
    if (e.body == &body && (body.kinematic != e.kinematic || body.mass != e.mass))
        apply_motion(e, body.kinematic ? Motion::kinematic : Motion::dynamic, &body);
}

// ---- the step ----

void PhysicsSystem::sync(Entry& e, Vec3 gravity) {
    Collider& c = *e.collider;
    SceneObject& o = c.object();
    // Each setter is called only on a difference, since a change makes the physics world add the
    // body again and wake whatever touches it.
    if (o.layer() != e.layer) {
        physics_.set_layer(e.id, o.layer());
        e.layer = o.layer();
    }
    if (c.trigger != e.trigger) {
        physics_.set_trigger(e.id, c.trigger);
        e.trigger = c.trigger;
    }
    if (e.body && (e.body->kinematic != e.kinematic || e.body->mass != e.mass))
        apply_motion(e, e.body->kinematic ? Motion::kinematic : Motion::dynamic, e.body);
    // Scripts come and go on objects; a few pointer compares a collider.
    if (listened(o) != e.listened) update_contact_filter(e);
    // Anything its object did since the last step: a move, a teleport of a dynamic body.
    const Transform& t = o.transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    // Exact comparison works because the entry holds the pose as the transform last read back. A
    // dynamic body that is moved this way keeps its velocity.
    if (p != e.position || q != e.rotation) {
        physics_.set_transform(e.id, p, q);
        e.position = p;
        e.rotation = q;
    }
    // The world has one gravity; a body without it is held up by its weight.
    if (e.motion == Motion::dynamic && !e.body->use_gravity && !physics_.sleeping(e.id))
        physics_.add_force(e.id, gravity * -usable_mass(*e.body));
}

// The order matters: every entry is synced before the simulation so it sees one consistent scene,
// and all poses are written back before the first script hears of a contact.
void PhysicsSystem::physics_step(float fixed_dt) {
    const Vec3 g = physics_.gravity();
    for (Entry& e : entries_)
        if (e.collider) sync(e, g);

    physics_.step(fixed_dt);

    for (Entry& e : entries_) {
        // Only dynamic bodies write back; for the others the object leads and the body follows.
        if (!e.collider || e.motion != Motion::dynamic) continue;
        const BodyPose pose = physics_.transform(e.id);
        if (pose.position == e.position && pose.rotation == e.rotation) continue;
        Transform& t = e.collider->transform();
        t.set_position(pose.position);
        t.set_rotation(pose.rotation);
        // As the transform reads back, so a still body is not seen as moved next step.
        e.position = t.position();
        e.rotation = t.rotation();
    }

    events_.assign(physics_.contact_events().begin(), physics_.contact_events().end());
    for (const ContactEvent& ev : events_) deliver(ev);
}

// The same test as entry_of for an index and generation kept apart, as pairs store them. A free
// slot fails it because its collider is null.
bool PhysicsSystem::valid(std::uint32_t index, std::uint32_t generation) const {
    return index < entries_.size() && entries_[index].collider && entries_[index].generation == generation;
}

void PhysicsSystem::deliver(const ContactEvent& ev) {
    const Entry* ea = entry_of(ev.user_a);
    const Entry* eb = entry_of(ev.user_b);
    if (!ea || !eb) return;  // one of them has left; its exits went out then
    // Indices, generations and colliders are copied out because a script may add colliders, which
    // can reallocate entries_ and leave ea and eb dangling.
    const auto a = static_cast<std::uint32_t>(ev.user_a & 0xFFFFFFFFu), ga = ea->generation;
    const auto b = static_cast<std::uint32_t>(ev.user_b & 0xFFFFFFFFu), gb = eb->generation;
    Collider* ca = ea->collider;
    Collider* cb = eb->collider;
    const bool enter = ev.kind == ContactKind::trigger_enter || ev.kind == ContactKind::collision_enter;
    const bool trigger = ev.kind == ContactKind::trigger_enter || ev.kind == ContactKind::trigger_exit;

    if (enter) {
        // Recorded before any script hears of it, so if a callback disables one of the two, leave
        // finds the pair and sends the exit.
        pairs_.push_back({a, b, ga, gb, trigger});
    } else {
        auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
            return p.a == a && p.b == b && p.gen_a == ga && p.gen_b == gb && p.trigger == trigger;
        });
        // An exit is passed on only for a pair whose enter was recorded.
        if (it == pairs_.end()) return;
        *it = pairs_.back();
        pairs_.pop_back();
    }

    // Asked before every callback, since the one before may have removed either collider.
    auto both = [&] { return valid(a, ga) && valid(b, gb); };
    if (trigger) {
        each_script(ca->object(), [&](Script& s) {
            if (both()) enter ? s.on_trigger_enter(*cb) : s.on_trigger_exit(*cb);
        });
        // If a script on the first side removed a collider, leave has already sent the exit, and
        // an enter to the second side would come after it.
        if (!both()) return;
        each_script(cb->object(), [&](Script& s) {
            if (both()) enter ? s.on_trigger_enter(*ca) : s.on_trigger_exit(*ca);
        });
        return;
    }
    Collision for_a{cb, &cb->object(), cb->attached_rigid_body(), ev.point, ev.normal, ev.relative_velocity};
    each_script(ca->object(), [&](Script& s) {
        if (both()) enter ? s.on_collision_enter(for_a) : s.on_collision_exit(for_a);
    });
    if (!both()) return;
    // The same contact seen from b, so directions flip: if a lands on top of b at 3 m/s, a gets
    // normal (0, 1, 0) and velocity (0, -3, 0), and b gets (0, -1, 0) and (0, 3, 0).
    Collision for_b{ca, &ca->object(), ca->attached_rigid_body(), ev.point, -ev.normal, -ev.relative_velocity};
    each_script(cb->object(), [&](Script& s) {
        if (both()) enter ? s.on_collision_enter(for_b) : s.on_collision_exit(for_b);
    });
}

}  // namespace fh
