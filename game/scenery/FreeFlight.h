#pragma once
// A free-flight camera: "Mouse X" and "Mouse Y" look about, "Vertical" and "Horizontal"
// fly forwards and sideways. Per frame, not scaled by frame time. Fly1Through,
// FlyThrough11 and FlyThrough2 are this one under three names the scenes use.
//
//   {"type": "Fly1Through", "lookSpeed": 15, "moveSpeed": 15}

#include "engine/core/Script.h"

namespace fh {

class FreeFlight : public Script {
    FH_COMPONENT(FreeFlight)
public:
    float lookSpeed = 15;  // degrees per unit of look axis, per frame
    float moveSpeed = 15;  // m per unit of move axis, per frame
    float rotationX = 0;   // yaw, degrees
    float rotationY = 0;   // pitch up, degrees, held to ±90

    void on_frame() override;
};

class Fly1Through : public FreeFlight {
    FH_COMPONENT(Fly1Through)
};

class FlyThrough11 : public FreeFlight {
    FH_COMPONENT(FlyThrough11)
};

class FlyThrough2 : public FreeFlight {
    FH_COMPONENT(FlyThrough2)
};

}  // namespace fh
