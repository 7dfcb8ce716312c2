/*
 * Owns the scene objects and drives their components' hooks, frame by frame. Loaders build objects
 * silently, then activate() runs on_create and live_change() the enable hooks; step() takes the
 * scripts through start, physics, frame, sequences, calls and after-frame. Hooks may add or remove
 * things while a loop walks the lists, so the script loops go by index up to a size fixed
 * beforehand, removals just null, cancel or mark an entry, and compact() drops the dead entries
 * once the loops are over. Requests through destroy() and load_scene() wait for the end of a
 * frame.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace fh {

namespace {
// The newest World, read by the two functions below. Worlds chain through previous_current_, so a
// nested one hands back to its predecessor when it goes.
World* g_current = nullptr;
// Added to the current time in comparisons: a call due at 1.0 runs when the clock shows 0.999995,
// since 0.999995 + 0.00001 passes 1.0.
constexpr double time_epsilon = 1e-5;  // float frame times add up to a little less than their sum
constexpr int max_physics_steps_per_frame = 8;  // a long frame must not snowball
}  // namespace

namespace detail {
std::uint64_t current_frame() { return g_current ? g_current->clock().frame() : 0; }
double current_time() { return g_current ? g_current->clock().now() : 0; }
}  // namespace detail

World::World() : previous_current_(g_current) { g_current = this; }

// Coroutine frames are destroyed while the objects still exist, so locals in them can still refer
// to their owner. The objects are then marked before the first is freed. Unlike destroy_tree(),
// World calls no on_disable or on_destroy here.
World::~World() {
    // Objects go first (their components may still reach the scene set), then sequences.
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    for (auto& o : objects_) o->mark_destroyed();
    objects_.clear();
    if (g_current == this) g_current = previous_current_;
}

PrefStore& World::prefs() {
    if (!prefs_) {
        std::fputs("no preference store set on the scene set\n", stderr);
        std::abort();
    }
    return *prefs_;
}

void World::remove_system(System* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
    // Kept answers may point at the removed system, so find_system() has to search afresh.
    system_memo_.clear();
}

// ---- objects ----

SceneObject& World::create_object(std::string name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(*this, std::move(name));
    o->id_ = next_id_++;
    ++objects_version_;
    objects_.push_back(o);
    if (parent) o->transform().set_parent(&parent->transform(), false);
    return *o;
}

void World::component_attached(Component& c) {
    ++objects_version_;
    for (System* s : systems_) s->component_added(c);
    if (auto* s = dynamic_cast<Script*>(&c)) scripts_.push_back(s);
    if (building_ == 0 && c.object().active_in_hierarchy()) {
        if (auto* s = dynamic_cast<Script*>(&c); s && !s->created_) {
            // Set before the hook, so that code reached from on_create does not run it a second
            // time.
            s->created_ = true;
            s->on_create();
        }
        live_change(c);
    }
}

// Brings live_ in line with the component's state and calls a hook just on a change, so a repeated
// call does nothing. A script without its on_create stays off, which keeps on_create ahead of
// on_enable.
void World::live_change(Component& c) {
    SceneObject& o = c.object();
    auto* script = dynamic_cast<Script*>(&c);
    bool should = c.enabled_ && o.active_in_hierarchy() && !o.is_destroyed() && (!script || script->created_);
    if (should && !c.live_) {
        // The flag goes first: if on_enable switches the component off again, the nested call must
        // find it live to run on_disable.
        c.live_ = true;
        c.on_enable();
    } else if (!should && c.live_) {
        c.live_ = false;
        c.on_disable();
    }
}

// Goes parent before child, and gives one component its on_create and on_enable before the next
// component's turn. A second call skips what is already created and live. Inactive branches are
// left until set_active_changed() activates them.
void World::activate(SceneObject& root) {
    if (!root.active_in_hierarchy() || root.is_destroyed()) return;
    auto& comps = root.components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (auto* s = dynamic_cast<Script*>(&c); s && !s->created_) {
            s->created_ = true;
            s->on_create();
        }
        if (!root.active_in_hierarchy() || root.is_destroyed()) return;  // on_create may switch it off
        live_change(c);
    }
    // Children may be added while we go.
    for (size_t i = 0; i < root.transform().child_count(); ++i)
        activate(root.transform().child(i)->object());
}

void World::set_active_changed(SceneObject& o, bool was_active) {
    ++objects_version_;
    if (o.active_in_hierarchy() && !was_active) {
        if (building_ == 0) activate(o);
    } else if (!o.active_in_hierarchy() && was_active) {
        end_sequences_of(o);
        std::vector<SceneObject*> stack{&o};
        while (!stack.empty()) {
            SceneObject* cur = stack.back();
            stack.pop_back();
            for (auto& c : cur->components_) live_change(*c);
            auto& kids = cur->transform().children();
            // Pushed in reverse so that the first child is popped first: children A, B go on as B,
            // A and are visited as A, B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
        }
    }
}

void World::enabled_changed(Component& c) {
    ++objects_version_;
    if (building_ > 0) return;
    if (auto* s = dynamic_cast<Script*>(&c); s && !s->created_) return;
    live_change(c);
}

// The placement happens inside the build scope and activate() after it, so on_create already sees
// the final position and rotation.
SceneObject* World::instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject* root = nullptr;
    {
        BuildScope scope(*this);
        root = t.build(*this, parent);
        if (!root) return nullptr;
        root->transform().set_position(position);
        root->transform().set_rotation(rotation);
    }
    activate(*root);
    return root;
}

SceneObject* World::instantiate(const Template& t, SceneObject* parent) {
    SceneObject* root = nullptr;
    {
        BuildScope scope(*this);
        root = t.build(*this, parent);
        if (!root) return nullptr;
    }
    activate(*root);
    return root;
}

TemplateRef World::find_template(const std::string& name) const {
    return template_finder_ ? template_finder_(name) : nullptr;
}

// Queues the object by handle, so one that dies earlier, or is queued twice, is skipped later.
// With the clock at 10 and a delay of 2.5 it is due at 12.5; a negative delay counts as 0.
void World::destroy(SceneObject& object, float delay_s) {
    if (object.is_destroyed()) return;
    pending_destroy_.push_back({ObjectRef(&object), clock_.now() + std::max(0.0f, delay_s)});
}

void World::destroy_now(SceneObject& object) {
    if (object.is_destroyed()) return;
    destroy_tree(object);
    if (!in_frame_) compact();  // in a frame the loops still walk the lists; the frame's end compacts
}

// Works in three passes: collect the subtree parent first, call on_disable throughout, then mark
// the objects and call on_destroy. They stay in memory until compact(), so loops that hold their
// pointers can finish.
void World::destroy_tree(SceneObject& root) {
    if (root.is_destroyed()) return;
    ++objects_version_;
    // The root leaves its parent; the subtree goes with it.
    if (root.transform().parent()) {
        auto& siblings = root.transform().parent()->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
        root.transform().parent_ = nullptr;
    }
    std::vector<SceneObject*> stack{&root};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    // This call has marked no object yet, so handles within the tree still resolve in on_disable.
    for (SceneObject* o : order) {
        for (auto& c : o->components_) {
            if (c->live_) {
                c->live_ = false;
                c->on_disable();
            }
        }
    }
    for (SceneObject* o : order) {
        o->mark_destroyed();
        for (auto& c : o->components_) {
            auto* s = dynamic_cast<Script*>(c.get());
            if (!s || s->created_) c->on_destroy();  // a script never created has nothing to undo
            if (s) {
                end_sequences_of_script(s);
                for (auto& call : calls_)
                    if (call.owner == s) call.cancelled = true;
                for (auto& slot : scripts_)
                    if (slot == s) slot = nullptr;
            }
        }
    }
    needs_compact_ = true;
}

void World::keep_across_loads(SceneObject& object) {
    // switch_to() looks at kept_ on roots alone, so the object has to become one; its children
    // survive with it.
    if (object.parent()) object.transform().set_parent(nullptr, true);
    object.kept_ = true;
}

// ---- finding ----

SceneObject* World::find_by_name(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->is_destroyed() && o->active_in_hierarchy() && o->name() == name) return o.get();
    return nullptr;
}

SceneObject* World::find_by_tag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->is_destroyed() && o->active_in_hierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

// Appends to out without clearing it first.
void World::find_all_by_tag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (auto& o : objects_)
        if (!o->is_destroyed() && o->active_in_hierarchy() && o->tag() == tag) out.push_back(o.get());
}

SceneObject* World::find_path(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view root_name = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // For /Root/Child, root_name is Root and rest is Child. Roots may share a name: when one lacks
    // the rest of the path, the next is tried.
    for (auto& o : objects_) {
        if (o->is_destroyed() || o->parent() || o->name() != root_name) continue;
        if (rest.empty()) return o.get();
        if (Transform* t = o->transform().find(rest)) return &t->object();
    }
    return nullptr;
}

Component* World::find_component(const TypeInfo& type, bool include_inactive) const {
    for (auto& o : objects_) {
        if (o->is_destroyed() || (!include_inactive && !o->active_in_hierarchy())) continue;
        if (Component* c = o->get_component(type)) return c;
    }
    return nullptr;
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->is_destroyed() && !o->parent()) out.push_back(o.get());
    return out;
}

// ---- sequences and calls ----

void World::start_sequence(Script& owner, std::string_view name, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return;
    if (!owner.object().active_in_hierarchy() || owner.object().is_destroyed()) {
        log_line("cannot start a sequence on inactive " + owner.object().path());
        h.destroy();
        return;
    }
    h.resume();  // runs up to its first wait
    if (h.done() || !owner.object().active_in_hierarchy() || owner.object().is_destroyed()) {
        h.destroy();
        return;
    }
    sequences_.push_back({h, &owner, ObjectRef(&owner.object()), std::string(name)});
}

// Clears the owner and leaves the coroutine frame to compact(), because the caller may be running
// inside that very coroutine, which must not be destroyed while it runs.
void World::stop_sequences(const Script& owner, std::string_view name, bool all) {
    for (auto& s : sequences_)
        if (s.handle && s.owner == &owner && (all || s.name == name)) s.owner = nullptr;  // ended below
    needs_compact_ = true;
}

void World::end_sequences_of_script(const Script* script) {
    for (auto& s : sequences_)
        if (s.owner == script) s.owner = nullptr;
    needs_compact_ = true;
}

void World::end_sequences_of(SceneObject& root) {
    for (auto& s : sequences_) {
        if (!s.owner) continue;
        SceneObject* o = s.object.get();
        if (!o || o->transform().is_child_of(root.transform())) s.owner = nullptr;
    }
    needs_compact_ = true;
}

void World::resume_sequences() {
    const std::uint64_t frame = clock_.frame();
    const double now = clock_.now();
    using Wait = Sequence::promise_type::Wait;
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        if (!sequences_[i].owner) continue;
        // The handle is copied because the vector may move during resume; the promise lives in the
        // coroutine frame and stays put.
        Sequence::Handle h = sequences_[i].handle;
        auto& p = h.promise();
        // A sequence that has already suspended in this frame waits for the next one at least,
        // even if its condition holds.
        if (p.suspended_frame >= frame) continue;
        bool due = false;
        switch (p.wait) {
            case Wait::seconds: due = now + time_epsilon >= p.wake_at; break;
            case Wait::frame: due = true; break;
            case Wait::until: due = !p.until || p.until(); break;
            case Wait::none: due = true; break;
        }
        if (!due) continue;
        SceneObject* o = sequences_[i].object.get();
        // Deactivation ends a sequence rather than pausing it; switching the object on again does
        // not bring it back.
        if (!o || !o->active_in_hierarchy()) {
            sequences_[i].owner = nullptr;
            continue;
        }
        p.until = nullptr;
        h.resume();  // may start sequences (vector grows) or end this one
        if (h.done()) sequences_[i].owner = nullptr;
    }
    needs_compact_ = true;
}

void World::schedule_call(Script& owner, std::string_view op, float delay_s, float interval_s) {
    calls_.push_back({&owner, ObjectRef(&owner.object()), std::string(op), clock_.now() + std::max(0.0f, delay_s),
                      interval_s, false});
}

void World::cancel_calls(const Script& owner, std::string_view op) {
    for (auto& c : calls_)
        if (c.owner == &owner && (op.empty() || c.op == op)) c.cancelled = true;
    needs_compact_ = true;
}

bool World::has_calls(const Script& owner, std::string_view op) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.owner == &owner && (op.empty() || c.op == op)) return true;
    return false;
}

void World::run_calls() {
    const double now = clock_.now();
    for (size_t i = 0, n = calls_.size(); i < n; ++i) {
        if (calls_[i].cancelled || now + time_epsilon < calls_[i].due) continue;
        // Checked before the owner pointer is used, which would dangle once the object is freed.
        // Being inactive does not stop a call.
        if (!calls_[i].object) {
            calls_[i].cancelled = true;
            continue;
        }
        Script* owner = calls_[i].owner;
        std::string op = calls_[i].op;
        // Stepping from the old due time avoids drift, and doing it before the call lets the
        // operation cancel itself. One entry runs at most once a frame: due at 1.0 with interval
        // 0.1 and the clock at 1.35, it runs once, moves to 1.1 and catches up over the next
        // frames.
        if (calls_[i].interval > 0)
            calls_[i].due += calls_[i].interval;
        else
            calls_[i].cancelled = true;
        const OpInfo* info = owner->type_info().find_op(op);
        if (!info) {
#ifndef NDEBUG
            log_line(owner->object().path() + ": nothing answers " + op);
#endif
            calls_[i].cancelled = true;
            continue;
        }
        info->call(*owner, {});  // may schedule more calls: index i is re-read above
    }
    needs_compact_ = true;
}

// ---- frame ----

void World::run_starts() {
    // A script that goes live later in the frame gets on_start in the next step; until then the
    // started_ checks in step() hold back its physics and frame hooks.
    for (size_t i = 0, n = scripts_.size(); i < n; ++i) {
        Script* s = scripts_[i];
        if (s && s->live_ && !s->started_) {
            s->started_ = true;
            s->on_start();
        }
    }
}

void World::step(float unscaled_dt) {
    assert(!in_frame_ && "World::step called from inside a frame");
    in_frame_ = true;
    clock_.advance(unscaled_dt);

    for (System* s : systems_) s->before_frame(unscaled_dt);
    run_starts();

    // Fixed physics steps in scaled time.
    physics_accumulator_ += clock_.delta();
    int steps = 0;
    // With a fixed step of 0.02, an accumulated 0.05 gives two physics steps and carries 0.01
    // over. A scale of 0 pauses physics even with time left over.
    while (physics_accumulator_ + time_epsilon >= clock_.fixed_step() && clock_.scale() > 0) {
        physics_accumulator_ -= clock_.fixed_step();
        // With 0.5 accumulated and a step of 0.02, eight steps run and the ninth pass discards the
        // rest, so physics falls behind the clock instead of costing ever more time.
        if (++steps > max_physics_steps_per_frame) {
            physics_accumulator_ = 0;
            break;
        }
        for (size_t i = 0, n = scripts_.size(); i < n; ++i)
            if (Script* s = scripts_[i]; s && s->live_ && s->started_) s->on_physics_step();
        for (System* s : systems_) s->physics_step(clock_.fixed_step());
    }

    for (size_t i = 0, n = scripts_.size(); i < n; ++i)
        if (Script* s = scripts_[i]; s && s->live_ && s->started_) s->on_frame();
    for (System* s : systems_) s->after_scripts(clock_.delta());

    resume_sequences();
    run_calls();

    for (size_t i = 0, n = scripts_.size(); i < n; ++i)
        if (Script* s = scripts_[i]; s && s->live_ && s->started_) s->on_after_frame();

    process_destructions();
    switch_scene_if_due();
    if (needs_compact_) compact();
    in_frame_ = false;
    for (System* s : systems_) s->end_of_frame();
}

void World::process_destructions() {
    if (pending_destroy_.empty()) return;
    const double now = clock_.now();
    // Destroying may queue more; handle what is due now.
    std::vector<PendingDestroy> due;
    auto keep = pending_destroy_.begin();
    // Moves waiting entries to the front and copies due ones out, so the queue is settled before a
    // hook can add to it through destroy(). Entries with empty handles are dropped.
    for (auto it = pending_destroy_.begin(); it != pending_destroy_.end(); ++it) {
        if (!it->object) continue;
        if (now + time_epsilon >= it->due)
            due.push_back(*it);
        else
            *keep++ = *it;
    }
    pending_destroy_.erase(keep, pending_destroy_.end());
    for (auto& d : due)
        if (SceneObject* o = d.object.get()) destroy_tree(*o);
}

// Must not run while a loop walks these lists, since it shifts their indices. Survivors keep their
// creation order, which the finders depend on.
void World::compact() {
    needs_compact_ = false;
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](RunningSequence& s) {
                                        if (s.owner) return false;
                                        s.handle.destroy();
                                        return true;
                                    }),
                     sequences_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
    scripts_.erase(std::remove(scripts_.begin(), scripts_.end(), nullptr), scripts_.end());
    // Objects last: their destructors free the components the lists above pointed to.
    std::vector<std::shared_ptr<SceneObject>> gone;
    auto keep = objects_.begin();
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if ((*it)->is_destroyed())
            gone.push_back(std::move(*it));
        else
            *keep++ = std::move(*it);
    }
    objects_.erase(keep, objects_.end());
    // Freed after objects_ is closed up, so a destructor that looks through the world meets no
    // emptied entries.
    gone.clear();
}

// ---- scenes ----

int World::scene_index(std::string_view name) const {
    for (size_t i = 0; i < scene_list_.size(); ++i)
        if (scene_list_[i] == name) return static_cast<int>(i);
    return -1;
}

// The latest request wins: it replaces a pending name and lets go of a pending asynchronous load.
// Being armed at once, it switches the next time a frame ends.
void World::load_scene(std::string name) {
    pending_scene_ = std::move(name);
    pending_load_.reset();
    pending_load_armed_ = true;
}

void World::load_scene(int build_index) {
    if (build_index < 0 || build_index >= static_cast<int>(scene_list_.size())) {
        log_line("no scene at build index " + std::to_string(build_index));
        return;
    }
    load_scene(scene_list_[build_index]);
}

std::shared_ptr<SceneLoad> World::load_scene_async(std::string name) {
    auto op = std::make_shared<SceneLoad>(name);
    pending_scene_ = std::move(name);
    pending_load_ = op;
    pending_load_armed_ = false;
    return op;
}

void World::switch_scene_if_due() {
    if (pending_scene_.empty()) return;
    if (!pending_load_armed_) {  // an asynchronous load takes one more frame
        // Requested during frame 5, the load is armed at the end of 5 and switched at the end of
        // 6.
        pending_load_armed_ = true;
        return;
    }
    // Taken out before the switch, so that a hook of the new scene can request another scene
    // without having it cleared here.
    std::string name = std::move(pending_scene_);
    pending_scene_.clear();
    auto op = std::move(pending_load_);
    bool ok = switch_to(name);
    if (op) {
        op->done_ = true;
        op->failed_ = !ok;
    }
}

bool World::load_scene_now(const std::string& name) {
    bool ok = switch_to(name);
    return ok;
}

// When the builder refuses, the old scene stays untouched. Once it agrees, the roots that are not
// kept are destroyed and freed before the new scene is built, so the two do not overlap.
bool World::switch_to(const std::string& name) {
    if (!scene_builder_) {
        log_line("no scene builder: cannot load " + name);
        return false;
    }
    SceneBuild build = scene_builder_(name);
    if (!build) return false;  // the builder has said why, in one line a problem
    for (auto& o : objects_)
        if (!o->is_destroyed() && !o->parent() && !o->kept_) destroy_tree(*o);
    pending_destroy_.clear();
    compact();
    physics_accumulator_ = 0;
    active_scene_ = name;
    for (System* s : systems_) s->scene_starting();
    // Taken after compact() has closed the gaps, so the objects from this index on are the ones
    // the build adds.
    size_t first_new = objects_.size();
    bool works;
    {
        BuildScope scope(*this);
        works = build(*this);
    }
    // Roots built by the scene, in creation order.
    std::vector<SceneObject*> new_roots;
    for (size_t i = first_new; i < objects_.size(); ++i)
        if (!objects_[i]->parent()) new_roots.push_back(objects_[i].get());
    if (!works) {
        for (SceneObject* r : new_roots) destroy_tree(*r);
        compact();
        active_scene_.clear();
        // Systems are told even on failure, because the old scene is gone either way.
        for (System* s : systems_) s->scene_switched();
        return false;
    }
    // Hooks wait until the whole scene stands, so on_create can find objects built after its own.
    for (SceneObject* r : new_roots) activate(*r);
    for (System* s : systems_) s->scene_switched();
    return true;
}

void World::warn_once(const Component& who, std::string_view misuse, std::string_view line) {
    // The line is not part of the key: two components of one type on one object share a single
    // warning per misuse, even with different text.
    auto key = std::make_tuple(who.object().id(), &who.type_info(), misuse);
    if (warned_.find(key) != warned_.end()) return;
    warned_.emplace(who.object().id(), &who.type_info(), std::string(misuse));
    log_line(line);
}

void World::quit() {
    // Sets a flag and tells the scripts; a frame in progress runs on. Scripts that have had
    // on_create are told even when switched off.
    quit_requested_ = true;
    for (size_t i = 0, n = scripts_.size(); i < n; ++i)
        if (Script* s = scripts_[i]; s && s->created_) s->on_quit();
}

}  // namespace fh
