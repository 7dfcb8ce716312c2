/*
 * Starts the hunt's game-over sequence when a collider whose object is tagged "AttackBody" enters
 * the trigger.
 */
#include "game/wildlife/AnimalDeath.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/hunt/GameManager.h"

namespace fh {

const TypeInfo& AnimalDeath::static_type() {
    return define_type<AnimalDeath>("AnimalDeath", [](auto& t) { t.template base<Script>(); });
}

void AnimalDeath::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("AttackBody")) return;
    log("TriggerEnter");
    GameManager* hunt = GameManager::instance.get();
    // Without a hunt controller there is no sequence to run, so the entry is only logged.
    if (!hunt) {
        log("AnimalDeath on " + object().path() + ": no GameManager; the hunt goes on");
        return;
    }
    start_sequence("GameOverPanelFn", hunt->GameOverPanelFn());
}

}  // namespace fh
