#pragma once
// A tap on its object stops the camera's animation; the next tap plays it again.
//
//   {"type": "BL_StopCAM", "camAnim": "/ShowcaseCam"}     the object with the ClipPlayer

#include "engine/core/Script.h"
#include "engine/media/ClipPlayer.h"

namespace fh {

class BL_StopCAM : public Script {
    FH_COMPONENT(BL_StopCAM)
public:
    bool myCheck = true;        // true: the animation runs, the next tap stops it
    Ref<ClipPlayer> camAnim;    // designer

    void on_tap() override;
};

}  // namespace fh
