#pragma once
// One stage of a hunt scene: its kill and shot targets, its cash and its dinosaurs.
// Stage objects are authored inactive; LevelManager activates the current one, whose
// handler therefore registers last and is the one `instance` names during the hunt.

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class LevelHandler : public Script {
    FH_COMPONENT(LevelHandler)
public:
    static Ref<LevelHandler> instance;  // the handler that registered last

    int NAnimlKill = 0;    // target animals to kill
    int BodyShotKill = 0;  // kills by body shot required; 0 = none
    int HeadShotKill = 0;  // kills by head shot required; 0 = none
    int LungShotKill = 0;  // kills by lung shot required; 0 = none
    bool Infrared = false;  // the scope shows its infrared picture on this stage
    int WinScore = 0;       // cash paid for a win
    int FailedScore = 0;    // cash paid for a loss
    std::vector<ObjectRef> AnimalAttackingAI;  // the stage's dinosaurs (their AttackingAI objects)
    std::vector<ObjectRef> AnimalSelection;    // revealed by a dinosaur kill on some stages

    void on_create() override;
};

}  // namespace fh
