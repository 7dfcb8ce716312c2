#pragma once
// Zone switcher of a dinosaur shot in the body, then the lung, then the head: each
// threshold its health falls past closes one zone and opens the next. Sits next to the
// dinosaur's AttackingAI. Unlike Level5Dime, health exactly b is already the head phase.
//
//   health > a        body open
//   b < health <= a   lung open
//   c < health <= b   head open
//   health <= c       as it was

#include "engine/core/Script.h"

namespace fh {

class AttackingAI;
class BoxCollider;

class RexMultiShots : public Script {
    FH_COMPONENT(RexMultiShots)
public:
    Ref<BoxCollider> body;
    Ref<BoxCollider> head;
    Ref<BoxCollider> lung;
    ObjectRef headImage;  // hint markers: where to aim
    ObjectRef bodyImage;
    ObjectRef lungImage;
    Ref<AttackingAI> CurrentHealth;  // the AttackingAI of this object, taken at start
    int a = 0;  // health thresholds, a >= b >= c
    int b = 0;
    int c = 0;

    void on_start() override;
    void on_frame() override;

    void DoubleDamge();

private:
    void open(bool body_open, bool lung_open, bool head_open);
};

}  // namespace fh
