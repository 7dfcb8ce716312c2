/*
 * Hands the four menu scripts to the one global type registry in a single call, so it must run
 * before anything looks them up there.
 */
#include "game/frontend/FrontendTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/frontend/AnimalSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PanelGroup.h"

namespace fh {

void register_frontend_types() {
    auto& r = TypeRegistry::global();
    r.add<MenuManager>();
    r.add<LevelSelection>();
    r.add<AnimalSelection>();
    r.add<PanelGroup>();
}

}  // namespace fh
