#pragma once
// Circles its object about the world's origin and up axis, one turn in 15 s the
// negative way (a slow carousel round the middle of a scene).
//
//   {"type": "RotateObject"}

#include "engine/core/Script.h"

namespace fh {

class RotateObject : public Script {
    FH_COMPONENT(RotateObject)
public:
    void on_after_frame() override;
};

}  // namespace fh
