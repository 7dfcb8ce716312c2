/*
 * Registers the authored reward data that DailyReward copies from the today marker.
 */
#include "game/rewards/ItemType.h"

namespace fh {

const std::vector<std::string>& ItemType::my_type_names() {
    // Listed in enumerator order: index 0 is Cash, 1 is Gems.
    static const std::vector<std::string> names = {"Cash", "Gems"};
    return names;
}

const TypeInfo& ItemType::static_type() {
    return define_type<ItemType>("ItemType", [](auto& t) {
        t.template base<Script>();
        t.enum_field("RewardType", &ItemType::RewardType, my_type_names());
        t.field("GiveThisCount", &ItemType::GiveThisCount);
    });
}

}  // namespace fh
