#pragma once
// A diagnostic ray: every physics step it looks 100 along the world's forward axis from
// its object and logs what it finds.

#include "engine/core/Script.h"

namespace fh {

class LungsPartsRayCheck : public Script {
    FH_COMPONENT(LungsPartsRayCheck)
public:
    void on_physics_step() override;
};

}  // namespace fh
