/*
 * Adds the nine player script types to the global TypeRegistry in a single call; a further script
 * needs its own include and add line here to be registered along with them.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/CameraRotationScript.h"
#include "game/player/EdgeClimbTriggerActivate.h"
#include "game/player/FPSPlayer.h"
#include "game/player/SafeRegion.h"
#include "game/player/ScopeOverlay.h"
#include "game/player/ScopeZoomHandler.h"
#include "game/player/WASD.h"
#include "game/player/WalkSoundPlay.h"
#include "game/player/lookatcamera.h"

namespace fh {

void register_player_types() {
    auto& r = TypeRegistry::global();
    r.add<FPSPlayer>();
    r.add<CameraRotationScript>();
    r.add<WASD>();
    r.add<lookatcamera>();
    r.add<WalkSoundPlay>();
    r.add<SafeRegion>();
    r.add<EdgeClimbTriggerActivate>();
    r.add<ScopeOverlay>();
    r.add<ScopeZoomHandler>();
}

}  // namespace fh
