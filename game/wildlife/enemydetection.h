#pragma once
// Aim detection: while the player aims at a dinosaur its health bar shows and the
// crosshair turns red; aiming elsewhere hides the bar again and turns the crosshair white.

#include <optional>

#include "engine/core/Script.h"
#include "engine/physics/RaycastHit.h"

namespace fh {

class FPSPlayer;

class enemydetection : public Script {
    FH_COMPONENT(enemydetection)
public:
    Ray ray;                         // the aiming ray of this frame
    std::optional<RaycastHit> hit;   // what it met, this frame only
    ObjectRef tempdino;              // the dinosaur whose bar is shown; empty at start
    Ref<FPSPlayer> fpsPlayer;        // the player, whose crosshair is tinted
    float range = 100;               // m, length of the aiming ray

    void on_start() override;
    void on_frame() override;

private:
    void hide_bar();
};

}  // namespace fh
