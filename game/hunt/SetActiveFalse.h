#pragma once
// A hit banner that hides itself: a countdown lowered by 0.2 every frame (not every
// second). The wildlife sets `_time` (8) before it shows the banner; 8 hides it on its
// 42nd frame, the default 5 on its 27th.

#include "engine/core/Script.h"

namespace fh {

class SetActiveFalse : public Script {
    FH_COMPONENT(SetActiveFalse)
public:
    float _time = 5;  // frame countdown, in steps of 0.2

    void on_frame() override;
};

}  // namespace fh
