#pragma once
// Zone switcher of a dinosaur that must be shot first in the body, then in the head: as
// its health falls past `a` the body zone closes and the head zone opens. Sits next to
// the dinosaur's AttackingAI.
//
//   health > a        body open, body marker shown
//   b <= health <= a  head open, head marker shown
//   health < b        as it was

#include "engine/core/Script.h"

namespace fh {

class AttackingAI;
class BoxCollider;

class Level5Dime : public Script {
    FH_COMPONENT(Level5Dime)
public:
    Ref<BoxCollider> body;
    Ref<BoxCollider> head;
    ObjectRef headImage;  // hint marker: aim at the head
    ObjectRef bodyImage;  // hint marker: aim at the body
    Ref<AttackingAI> CurrentHealth;  // the AttackingAI of this object, taken at start
    int a = 0;  // health thresholds, a >= b
    int b = 0;

    void on_start() override;
    void on_frame() override;

    void DoubleDamge();
};

}  // namespace fh
