#pragma once
// The wind the sniper's bullet effects drift in; it does nothing itself.
//
//   {"type": "AS_Environment", "WindSpeed": [1.5, 0, 0.5]}

#include "engine/core/Script.h"

namespace fh {

class AS_Environment : public Script {
    FH_COMPONENT(AS_Environment)
public:
    Vec3 WindSpeed;  // m/s, editor-set
};

}  // namespace fh
