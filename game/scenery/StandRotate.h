#pragma once
// A stand's turn: the menu's gun and animal stands spin their models about their own up
// axis. (Named apart from Rotate.h only because some file systems ignore case.)
//
//   {"type": "rotate", "speed": 25}

#include "engine/core/Script.h"

namespace fh {

class rotate : public Script {
    FH_COMPONENT(rotate)
public:
    float speed = 10;  // degrees per second

    void on_frame() override;
};

}  // namespace fh
