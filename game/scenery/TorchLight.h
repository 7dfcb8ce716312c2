#pragma once
// A torch or camp fire: the light's intensity follows smooth noise between two bounds,
// faster than a SoftFlicker.
// Each light draws its own place in the noise when the scene starts, so two lights
// flicker apart; the scene's seed fixes it.
//
//   {"type": "Light", "kind": "Point", "colour": [1, 0.6, 0.25], "range": 9},
//   {"type": "TorchLight", "minIntensity": 0.8, "maxIntensity": 1.6}

#include "engine/core/Script.h"

namespace fh {

class TorchLight : public Script {
    FH_COMPONENT(TorchLight)
public:
    float minIntensity = 0.25f;  // at noise 0
    float maxIntensity = 0.5f;   // at noise 1
    float random = 0;            // where in the noise this light reads, drawn at start

    void on_start() override;
    void on_frame() override;
};

}  // namespace fh
