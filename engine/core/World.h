#pragma once
// The scene set: every live scene object, the clock, the random generator, the
// scene list and the frame loop.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"

namespace fh {

class PrefStore;

// A service that takes part in the frame: physics, navigation, animation, input.
class System {
public:
    virtual ~System() = default;
    virtual void before_frame(float /*unscaled_dt*/) {}  // input sampling
    virtual void physics_step(float /*fixed_dt*/) {}     // after the scripts' step hooks
    virtual void after_scripts(float /*dt*/) {}           // after all on_frame
    virtual void end_of_frame() {}                        // after destructions and scene switch
    virtual void scene_starting() {}                      // the old scene is gone, the new one not yet built
    virtual void scene_switched() {}                      // a new scene has just been built
    virtual void component_added(Component& /*c*/) {}     // attached to an object, built or not
};

// Something that can build objects: a template from the content folder.
class Template {
public:
    virtual ~Template() = default;
    virtual const std::string& name() const = 0;
    // Builds the objects (no hooks yet) and returns the root, or null on failure.
    virtual SceneObject* build(World& world, SceneObject* parent) const = 0;
};

// An asynchronous scene load; done once the new scene is in place.
class SceneLoad {
public:
    explicit SceneLoad(std::string name) : name_(std::move(name)) {}
    bool done() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& scene() const { return name_; }

private:
    friend class World;
    std::string name_;
    bool done_ = false, failed_ = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    PrefStore& prefs();
    void set_prefs(PrefStore* store) { prefs_ = store; }
    bool has_prefs() const { return prefs_ != nullptr; }
    void add_system(System* s) {
        systems_.push_back(s);
        system_memo_.clear();
    }
    void remove_system(System* s);
    // The first system of a kind: how components reach their service. Scripts ask every
    // frame, so each kind's answer is kept until the systems change.
    template <class T>
    T* find_system() const {
        const std::type_info& kind = typeid(T);
        for (const SystemMemo& m : system_memo_)
            if (*m.kind == kind) return static_cast<T*>(m.found);
        T* found = nullptr;
        for (System* s : systems_)
            if ((found = dynamic_cast<T*>(s))) break;
        system_memo_.push_back({&kind, found});
        return found;
    }

    // Objects. New objects are active; scripts added to them get on_create when
    // activate() is called (loaders call it once the whole tree is built).
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // Runs on_create (and on_enable) for scripts in the tree that are active and new.
    void activate(SceneObject& root);
    // Builds a template's objects at a place and activates them at once.
    SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr);

    // At the end of the frame in which the delay runs out (scaled time).
    void destroy(SceneObject& object, float delay_s = 0);
    // Now: gone from every look-up at once (loaders, tests, a refused template).
    void destroy_now(SceneObject& object);
    void keep_across_loads(SceneObject& object);

    // Finding: active objects in creation order.
    SceneObject* find_by_name(std::string_view name) const;
    SceneObject* find_by_tag(std::string_view tag) const;
    void find_all_by_tag(std::string_view tag, std::vector<SceneObject*>& out) const;
    // "/Root/Child": also finds inactive objects.
    SceneObject* find_path(std::string_view path) const;
    template <class T>
    T* find_component() const {
        for (auto& o : objects_)
            if (o->active_in_hierarchy() && !o->is_destroyed())
                if (auto* t = o->get_component<T>()) return t;
        return nullptr;
    }
    Component* find_component(const TypeInfo& type, bool include_inactive = false) const;
    const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    // Bumps whenever an object is made or destroyed, turns active or inactive, is
    // retagged, or a component is added, enabled or disabled: a look-up over the objects
    // may keep its answer while it stands.
    std::uint64_t objects_version() const { return objects_version_; }
    void objects_changed() { ++objects_version_; }
    std::vector<SceneObject*> roots() const;

    // While a loader builds a tree, new components wait for activate().
    class BuildScope {
    public:
        explicit BuildScope(World& w) : world_(w) { ++world_.building_; }
        ~BuildScope() { --world_.building_; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // Scenes. The builder checks a scene and returns what builds it, or an empty
    // function (after logging why) when the scene cannot be built; the old scene then
    // stays, and the refusal adds no line of its own. A build that finds the scene built
    // cannot work returns false (after logging why): what it built goes, and no scene is
    // in play.
    using SceneBuild = std::function<bool(World&)>;
    using SceneBuilder = std::function<SceneBuild(const std::string& scene)>;
    using TemplateFinder = fh::TemplateFinder;
    void set_scene_builder(SceneBuilder b) { scene_builder_ = std::move(b); }
    void set_template_finder(TemplateFinder f) { template_finder_ = std::move(f); }
    TemplateRef find_template(const std::string& name) const;
    void set_scene_list(std::vector<std::string> names) { scene_list_ = std::move(names); }
    const std::vector<std::string>& scene_list() const { return scene_list_; }
    int scene_index(std::string_view name) const;  // -1 when not in the list
    const std::string& active_scene_name() const { return active_scene_; }
    // Switches at the end of this frame.
    void load_scene(std::string name);
    void load_scene(int build_index);
    // Switches at the end of the next frame; done() once the new scene stands.
    std::shared_ptr<SceneLoad> load_scene_async(std::string name);
    // Switches now, outside the frame loop (the runner's first scene, tests).
    bool load_scene_now(const std::string& name);

    // Says the line the first time `who` meets this misuse, something only play can show
    // (a missing service, an index set out of range); later times stay quiet. Gaps in
    // authored data are said once at load instead (LoadReport).
    void warn_once(const Component& who, std::string_view misuse, std::string_view line);

    // One frame of the given unscaled length.
    void step(float unscaled_dt);
    // quit: on_quit for all scripts; the owner ends the run.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // Used by Script.
    void start_sequence(Script& owner, std::string_view name, Sequence s);
    void stop_sequences(const Script& owner, std::string_view name, bool all);
    void schedule_call(Script& owner, std::string_view op, float delay_s, float interval_s);
    void cancel_calls(const Script& owner, std::string_view op);
    bool has_calls(const Script& owner, std::string_view op) const;
    size_t running_sequences() const { return sequences_.size(); }

    // Used by SceneObject and Component.
    void component_attached(Component& c);
    void set_active_changed(SceneObject& o, bool was_active);
    void enabled_changed(Component& c);

private:
    struct RunningSequence {
        Sequence::Handle handle;
        Script* owner;
        ObjectRef object;
        std::string name;
    };
    struct Call {
        Script* owner;
        ObjectRef object;
        std::string op;
        double due;
        float interval;  // <= 0: once
        bool cancelled;
    };
    struct PendingDestroy {
        ObjectRef object;
        double due;
    };

    void run_starts();
    void resume_sequences();
    void run_calls();
    void end_sequences_of(SceneObject& o);
    void end_sequences_of_script(const Script* s);
    void destroy_tree(SceneObject& o);
    void process_destructions();
    void switch_scene_if_due();
    bool switch_to(const std::string& name);
    void compact();
    void live_change(Component& c);

    Clock clock_;
    Random random_;
    PrefStore* prefs_ = nullptr;
    std::vector<System*> systems_;
    struct SystemMemo {
        const std::type_info* kind;
        void* found;  // a T*, null when there is none
    };
    mutable std::vector<SystemMemo> system_memo_;

    std::vector<std::shared_ptr<SceneObject>> objects_;  // creation order
    std::vector<Script*> scripts_;                        // creation order; null when gone
    std::vector<RunningSequence> sequences_;
    std::vector<Call> calls_;
    std::vector<PendingDestroy> pending_destroy_;
    bool needs_compact_ = false;
    int building_ = 0;
    std::uint64_t next_id_ = 1;
    std::uint64_t objects_version_ = 0;

    // (object id, component type, misuse) already said by warn_once, looked up by a view of
    // the misuse so a repeat costs no allocation
    struct WarnedLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tuple(std::get<0>(a), std::get<1>(a), std::string_view(std::get<2>(a))) <
                   std::tuple(std::get<0>(b), std::get<1>(b), std::string_view(std::get<2>(b)));
        }
    };
    std::set<std::tuple<std::uint64_t, const TypeInfo*, std::string>, WarnedLess> warned_;

    SceneBuilder scene_builder_;
    TemplateFinder template_finder_;
    std::vector<std::string> scene_list_;
    std::string active_scene_;
    std::string pending_scene_;
    std::shared_ptr<SceneLoad> pending_load_;
    bool pending_load_armed_ = false;  // async loads wait one more frame
    double physics_accumulator_ = 0;
    bool in_frame_ = false;
    bool quit_requested_ = false;
    World* previous_current_;
};

}  // namespace fh
