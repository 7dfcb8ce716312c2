/*
 * Collects the type registration of the demo, engine, shooter and game modules behind one
 * function, and the installation of the game's shooter hooks behind another, so a caller needs to
 * know neither list.
 */
#include "app/AllTypes.h"

#include "app/demo/DemoTypes.h"
#include "engine/media/MediaTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdsTypes.h"
#include "game/armory/ArmoryTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/hunt/HuntTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/rewards/RewardsTypes.h"
#include "game/scenery/SceneryTypes.h"
#include "game/wildlife/ShotDispatch.h"
#include "game/wildlife/WildlifeTypes.h"
#include "shooter/ShooterTypes.h"

namespace fh {

// A module left out here keeps its types from being added by this call, so each new module's
// register function needs a line of its own.
void register_all_types() {
    demo::register_demo_types();
    register_ui_types();
    register_media_types();
    register_physics_types();
    register_nav_types();
    register_ads_types();
    register_shooter_types();
    register_hunt_types();
    register_armory_types();
    register_frontend_types();
    register_rewards_types();
    register_player_types();
    register_wildlife_types();
    register_scenery_types();
}

void install_game_hooks(ShooterHooks& hooks) {
    ShotDispatch::install(hooks);
    install_armory_hooks(hooks);
}

}  // namespace fh
