/*
 * Keeps one live keeper in a static weak reference. The first to be created claims it and survives
 * loads; a later copy has the kept one count the new scene, then destroys its own object.
 */
#include "app/demo/SceneKeeper.h"

namespace fh::demo {

Ref<SceneKeeper> SceneKeeper::instance;

const TypeInfo& SceneKeeper::static_type() {
    return define_type<SceneKeeper>("SceneKeeper", [](auto& t) {
        t.template base<Script>();
        t.field("scenes_seen", &SceneKeeper::scenes_seen);
        t.op("Count", &SceneKeeper::Count);
    });
}

void SceneKeeper::on_create() {
    if (instance && instance.get() != this) {
        // The scene brought another copy: the kept one counts the scene, this one goes.
        instance->Count();
        log("keeper copy in " + world().active_scene_name() + " removed");
        world().destroy(object());
        return;
    }
    instance = this;
    world().keep_across_loads(object());
    // Counts the keeper's first scene, so two further scenes with copies bring scenes_seen to 3.
    Count();
}

void SceneKeeper::on_start() { log("keeper starts in " + world().active_scene_name()); }

void SceneKeeper::on_destroy() {
    // A removed copy also comes through here and must not clear the reference to the kept one.
    if (instance.get() == this) instance = {};
}

void SceneKeeper::Count() {
    ++scenes_seen;
    log("keeper has seen " + std::to_string(scenes_seen) + " scene(s), now in " + world().active_scene_name());
}

}  // namespace fh::demo
