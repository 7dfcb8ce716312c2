/*
 * Switches a clip player between stopped and playing on alternate taps, with myCheck as the only
 * state.
 */
#include "game/scenery/BL_StopCAM.h"

namespace fh {

const TypeInfo& BL_StopCAM::static_type() {
    return define_type<BL_StopCAM>("BL_StopCAM", [](auto& t) {
        t.template base<Script>();
        t.field("myCheck", &BL_StopCAM::myCheck);
        t.field("camAnim", &BL_StopCAM::camAnim);
    });
}

void BL_StopCAM::on_tap() {
    ClipPlayer* anim = camAnim.get();
    // The flag flips even when camAnim is empty.
    if (myCheck) {
        if (anim) anim->stop();
        myCheck = false;
    } else {
        if (anim) anim->play_default();
        myCheck = true;
    }
}

}  // namespace fh
