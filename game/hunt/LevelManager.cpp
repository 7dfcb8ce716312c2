/*
 * Picks the stage of a hunt scene when the scene's manager is created. The scene name gives an
 * environment number, that number picks the stored progress, and the progress picks one entry of
 * LevelToActive to switch on while the others are switched off. The kill target of the chosen
 * stage's handler then goes into a static that other scripts can read. ActiveStageHandler repeats
 * the same range checks later, on demand.
 */
#include "game/hunt/LevelManager.h"

#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/Environments.h"

namespace fh {

Ref<LevelManager> LevelManager::instance;
int LevelManager::AnimalsToKill = 0;

const TypeInfo& LevelManager::static_type() {
    return define_type<LevelManager>("LevelManager", [](auto& t) {
        t.template base<Script>();
        t.static_field("instance", &LevelManager::instance);
        t.field("LevelToActive", &LevelManager::LevelToActive);
        t.static_field("AnimalsToKill", &LevelManager::AnimalsToKill);
        t.field("CurrentStageLevel", &LevelManager::CurrentStageLevel);
        t.field("MaxLevels", &LevelManager::MaxLevels);
    });
}

void LevelManager::on_create() {
    instance = this;
    switch (CurrentLevel()) {
        // The case numbers are not indexes into environments: 1 reads entry 1, but 2 reads entry 0
        // and 3 reads entry 2. Changing either numbering means changing this switch and
        // CurrentLevel together.
        case 1: CurrentStageLevel = prefs().get_int(environments[1].progress_key); break;
        case 2: CurrentStageLevel = prefs().get_int(environments[0].progress_key); break;
        case 3: CurrentStageLevel = prefs().get_int(environments[2].progress_key); break;
        default: break;  // another scene keeps its authored stage
    }

    const int count = static_cast<int>(LevelToActive.size());
    const int active = CurrentStageLevel - 1;
    // A bad number is only logged here; the loop below still runs and switches every stage off.
    // AnimalsToKill then keeps its previous value.
    if (CurrentStageLevel < 1 || CurrentStageLevel > count)
        log("LevelManager: stage " + std::to_string(CurrentStageLevel) + " is outside 1 to " + std::to_string(count) +
            "; no stage is active");
    else if (CurrentStageLevel > MaxLevels)
        log("LevelManager: stage " + std::to_string(CurrentStageLevel) + " is above MaxLevels " +
            std::to_string(MaxLevels) + "; no stage is active");

    for (int i = 0; i < count; ++i) {
        SceneObject* stage = LevelToActive[i].get();
        if (!stage) {
            log("LevelManager: LevelToActive entry " + std::to_string(i + 1) + " is empty");
            continue;
        }
        // Stage 3 gives active = 2, so only the third object stays on. Stage 0 gives -1, which
        // matches no entry. With MaxLevels 4, stage 5 does match entry 4, and the second test is
        // what keeps it off.
        if (i != active || CurrentStageLevel > MaxLevels) {
            stage->set_active(false);
            continue;
        }
        stage->set_active(true);  // its handler registers now, after every other
        if (auto* handler = stage->get_component<LevelHandler>()) {
            AnimalsToKill = handler->NAnimlKill;
            if (LevelHandler::instance.get() != handler)
                log("LevelManager: the handler of stage " + std::to_string(CurrentStageLevel) +
                    " did not register last; stage objects should be authored inactive");
        } else {
            log("LevelManager: stage object " + stage->path() + " carries no LevelHandler");
        }
    }
}

int LevelManager::CurrentLevel() {
    const std::string& scene = world().active_scene_name();
    if (scene == environments[1].scene)
        a = 1;
    else if (scene == environments[0].scene)
        a = 2;
    else if (scene == environments[2].scene)
        a = 3;
    return a;
}

// Works from the stage number and not from LevelHandler::instance, so it gives the right handler
// even when another one registered last. The range test must come before the index below.
LevelHandler* LevelManager::ActiveStageHandler() const {
    if (CurrentStageLevel < 1 || CurrentStageLevel > static_cast<int>(LevelToActive.size()) ||
        CurrentStageLevel > MaxLevels)
        return nullptr;
    SceneObject* stage = LevelToActive[CurrentStageLevel - 1].get();
    return stage ? stage->get_component<LevelHandler>() : nullptr;
}

}  // namespace fh
