#pragma once
// A light that wavers softly: its intensity follows smooth noise between two bounds.
// Each light draws its own place in the noise when the scene starts, so two lights
// flicker apart; the scene's seed fixes it.
//
//   {"type": "Light", "kind": "Point", "colour": [1, 0.6, 0.25], "range": 9},
//   {"type": "SoftFlicker", "minIntensity": 0.6, "maxIntensity": 1.2}

#include "engine/core/Script.h"

namespace fh {

class SoftFlicker : public Script {
    FH_COMPONENT(SoftFlicker)
public:
    float minIntensity = 0.25f;  // at noise 0
    float maxIntensity = 0.5f;   // at noise 1
    float random = 0;            // where in the noise this light reads, drawn at start

    void on_start() override;
    void on_frame() override;
};

}  // namespace fh
