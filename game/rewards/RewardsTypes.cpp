/*
 * Hands four script classes to the global type registry, one add call per class, so they can be
 * found there.
 */
#include "game/rewards/RewardsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/ItemType.h"
#include "game/rewards/Share.h"
#include "game/rewards/VolumeControl.h"

namespace fh {

void register_rewards_types() {
    auto& r = TypeRegistry::global();
    r.add<ItemType>();
    r.add<DailyReward>();
    r.add<VolumeControl>();
    r.add<Share>();
}

}  // namespace fh
