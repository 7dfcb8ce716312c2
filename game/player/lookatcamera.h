#pragma once
// Keeps its object facing the main camera, world up kept up (name boards, sprites).
//
//   {"type": "lookatcamera"}

#include "engine/core/Script.h"

namespace fh {

class lookatcamera : public Script {
    FH_COMPONENT(lookatcamera)
public:
    void on_frame() override;
};

}  // namespace fh
