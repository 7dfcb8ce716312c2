#pragma once
// Puts the player at its spawn point when the scene starts.

#include "engine/core/Script.h"

namespace fh {

class PlayerSpawn : public Script {
    FH_COMPONENT(PlayerSpawn)
public:
    static Ref<PlayerSpawn> intance;  // the registered spawner
    ObjectRef NewPlayerSpawnpoint;
    ObjectRef Player;

    void on_create() override;
    void on_start() override;
};

}  // namespace fh
