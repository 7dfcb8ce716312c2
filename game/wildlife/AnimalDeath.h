#pragma once
// A guarded place: a dinosaur walking into this trigger volume loses the hunt through
// the hunt controller's game-over sequence, run by this script. Every entry starts one
// more run; the controller lets only the first end of a hunt pay.

#include "engine/core/Script.h"

namespace fh {

class AnimalDeath : public Script {
    FH_COMPONENT(AnimalDeath)
public:
    void on_trigger_enter(Collider& other) override;
};

}  // namespace fh
