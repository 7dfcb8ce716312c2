#pragma once
// Removes its object a fixed time after it is made: spent effects, dropped shells.
//
//   {"type": "BL_DeadTime", "deadTime": 1.5}

#include "engine/core/Script.h"

namespace fh {

class BL_DeadTime : public Script {
    FH_COMPONENT(BL_DeadTime)
public:
    float deadTime = 0;  // s until removal; designer

    void on_create() override;
};

}  // namespace fh
