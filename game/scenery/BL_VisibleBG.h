#pragma once
// A tap on its object hides the backdrop with everything under it; the next tap shows
// it all again.
//
//   {"type": "BL_VisibleBG", "BG": "/Backdrop"}

#include "engine/core/Script.h"

namespace fh {

class BL_VisibleBG : public Script {
    FH_COMPONENT(BL_VisibleBG)
public:
    bool myCheck = true;  // true: the backdrop shows, the next tap hides it
    ObjectRef BG;         // designer

    void on_tap() override;
};

}  // namespace fh
