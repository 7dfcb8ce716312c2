#pragma once
// Moves its object along its own axes while keys are held (a test and showcase mover).
// D/A: ±x, Q/E: ±y, W/S: ±z; held keys add up.
//
//   {"type": "WASD", "speed": 5}

#include "engine/core/Script.h"

namespace fh {

class WASD : public Script {
    FH_COMPONENT(WASD)
public:
    float speed = 5;  // m/s along each held axis

    void on_frame() override;

private:
    bool warned_no_input_ = false;
};

}  // namespace fh
