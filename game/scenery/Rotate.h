#pragma once
// A turntable: turns its object about its own up axis at a steady speed.
//
//   {"type": "Rotate", "speed": 20}

#include "engine/core/Script.h"

namespace fh {

class Rotate : public Script {
    FH_COMPONENT(Rotate)
public:
    float speed = 10;  // degrees per second

    void on_frame() override;
};

}  // namespace fh
