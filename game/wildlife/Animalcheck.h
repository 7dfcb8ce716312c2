#pragma once
// A trigger volume that sends a dinosaur walking into it on to another patrol point,
// 2 s later. It keeps only the latest dinosaur: two entering within 2 s both end by
// re-rolling the second one's point.

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class AttackingAI;

class Animalcheck : public Script {
    FH_COMPONENT(Animalcheck)
public:
    std::vector<ObjectRef> SpawnPoint;  // only the count is used: the draw is below it
    Ref<AttackingAI> DinoAI;            // the last dinosaur that entered

    void on_trigger_enter(Collider& other) override;

private:
    Sequence NewPatrolPoint();
};

}  // namespace fh
