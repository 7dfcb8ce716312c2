/*
 * Starts an asynchronous load of the scene at an authored build index as soon as the script
 * starts.
 */
#include "game/hunt/LoadLevelScript.h"

#include "engine/core/World.h"

namespace fh {

const TypeInfo& LoadLevelScript::static_type() {
    return define_type<LoadLevelScript>("LoadLevelScript", [](auto& t) {
        t.template base<Script>();
        t.field("levelIndex", &LoadLevelScript::levelIndex);
    });
}

void LoadLevelScript::on_start() {
    const auto& scenes = world().scene_list();
    // Indexes count from 0: with 4 scenes, 0 to 3 load, while -1 and 4 are logged and start no
    // load.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(scenes.size())) {
        log("LoadLevelScript: no scene at build index " + std::to_string(levelIndex) + " (there are " +
            std::to_string(scenes.size()) + ")");
        return;
    }
    world().load_scene_async(scenes[levelIndex]);
}

}  // namespace fh
