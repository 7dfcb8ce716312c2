/*
 * Puts the hunt's component types into the one global type registry, one add call per type. A new
 * script or stage record in this folder needs both its include and its add line here.
 */
#include "game/hunt/HuntTypes.h"

#include "game/hunt/AnimalHunt.h"
#include "game/hunt/ForestLevelData.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/IslandLevelData.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/hunt/LevelOrganizer.h"
#include "game/hunt/LoadLevelScript.h"
#include "game/hunt/MountainLevelData.h"
#include "game/hunt/ObjectivePanelNew.h"
#include "game/hunt/PlayerSpawn.h"
#include "game/hunt/ScoreText.h"
#include "game/hunt/SetActiveFalse.h"
#include "game/hunt/TextScript.h"
#include "game/hunt/TextTyper.h"
#include "game/hunt/countanimals.h"

namespace fh {

void register_hunt_types() {
    auto& r = TypeRegistry::global();
    // The three stage records go in as types of their own, since LevelOrganizer's catalogue refers
    // to them as components. InfraredLook has no line because it is an abstract base.
    r.add<MountainLevelData>();
    r.add<ForestLevelData>();
    r.add<IslandLevelData>();
    r.add<LevelOrganizer>();
    r.add<LevelManager>();
    r.add<LevelHandler>();
    r.add<GameManager>();
    r.add<SetActiveFalse>();
    r.add<ScoreText>();
    r.add<TextScript>();
    r.add<TextTyper>();
    r.add<PlayerSpawn>();
    r.add<LoadLevelScript>();
    r.add<countanimals>();
    r.add<ObjectivePanelNew>();
    r.add<AnimalHunt>();
}

}  // namespace fh
