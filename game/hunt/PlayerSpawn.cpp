/*
 * Activates the player and moves it to the authored spawn point in on_start, after on_create has
 * published the spawner; with either reference unset it logs and changes nothing.
 */
#include "game/hunt/PlayerSpawn.h"

#include "engine/core/SceneObject.h"

namespace fh {

Ref<PlayerSpawn> PlayerSpawn::intance;

const TypeInfo& PlayerSpawn::static_type() {
    return define_type<PlayerSpawn>("PlayerSpawn", [](auto& t) {
        t.template base<Script>();
        t.static_field("intance", &PlayerSpawn::intance);
        t.field("NewPlayerSpawnpoint", &PlayerSpawn::NewPlayerSpawnpoint);
        t.field("Player", &PlayerSpawn::Player);
    });
}

// The last spawner created wins, as each one overwrites the shared reference.
void PlayerSpawn::on_create() { intance = this; }

void PlayerSpawn::on_start() {
    if (!Player || !NewPlayerSpawnpoint) {
        log("PlayerSpawn at " + object().path() + ": needs both Player and NewPlayerSpawnpoint");
        return;
    }
    Player->set_active(true);
    const Transform& spawn = NewPlayerSpawnpoint->transform();
    Player->transform().set_position(spawn.position());
    Player->transform().set_rotation(spawn.rotation());
}

}  // namespace fh
