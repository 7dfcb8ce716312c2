/*
 * Gives a dinosaur that enters the trigger a new patrol index after a delay. The entry hook and
 * the delayed sequence communicate through DinoAI alone, which is read after the wait.
 */
#include "game/wildlife/Animalcheck.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/wildlife/AttackingAI.h"

namespace fh {

namespace {
constexpr float reroll_after_s = 2;
}

const TypeInfo& Animalcheck::static_type() {
    return define_type<Animalcheck>("Animalcheck", [](auto& t) {
        t.template base<Script>();
        t.field("SpawnPoint", &Animalcheck::SpawnPoint);
        t.field("DinoAI", &Animalcheck::DinoAI);
    });
}

void Animalcheck::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("AttackBody")) return;
    // Starting this before DinoAI is set works because the sequence waits before it reads the
    // field.
    start_sequence(NewPatrolPoint());
    DinoAI = other.object().get_component<AttackingAI>();
}

Sequence Animalcheck::NewPatrolPoint() {
    co_await wait_seconds(reroll_after_s);
    AttackingAI* dino = DinoAI.get();  // whoever entered last
    // A later entrant without an AttackingAI empties DinoAI, and the pending draw then ends here.
    if (!dino) co_return;
    int count = static_cast<int>(SpawnPoint.size());
    const int patrol = static_cast<int>(dino->WayPoints.size());
    // With 3 spawn points and 5 waypoints the draw is 0 to 2; with 7 and 5 it is cut to 0 to 4.
    if (count > patrol) {
        // The draw indexes the dinosaur's own list: keep it inside.
        world().warn_once(*this, "too many spawn points",
                          "Animalcheck on " + object().path() + ": " + std::to_string(count) + " SpawnPoint entries but " +
                              dino->object().path() + " has " + std::to_string(patrol) +
                              " WayPoints; drawing among those");
        count = patrol;
    }
    dino->index = random().range(0, count);
}

}  // namespace fh
