#pragma once
// Opens and closes a dinosaur's lung and brain zones together, from scene events.

#include "engine/core/Script.h"

namespace fh {

class BoxCollider;

class OffLungShot : public Script {
    FH_COMPONENT(OffLungShot)
public:
    Ref<BoxCollider> lungCollider;
    Ref<BoxCollider> BrainCollider;

    void on_start() override;

    void LungOn();
    void LungOff();

private:
    void set_open(bool open);
};

}  // namespace fh
