#pragma once
// The reward of one calendar day, on the day button's today marker: what kind, how much.

#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace fh {

class ItemType : public Script {
    FH_COMPONENT(ItemType)
public:
    enum class MyType { Cash = 0, Gems = 1 };
    static const std::vector<std::string>& my_type_names();  // "Cash", "Gems"

    MyType RewardType = MyType::Cash;  // authored
    int GiveThisCount = 0;             // authored: the amount paid
};

}  // namespace fh
