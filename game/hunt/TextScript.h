#pragma once
// A floating text: the shot kind over a killed animal ("BODY SHOT") rises along its own up axis, grows
// by 3 points a frame and goes once it has lived more than 2 s of game time. The font
// keeps growing while game time is frozen; the text neither rises nor expires then.

#include "engine/core/Script.h"
#include "game/hunt/RisingTextRecord.h"

namespace fh {

class TextScript : public Script, public RisingTextFields {
    FH_COMPONENT(TextScript)
public:
    TextScript() : RisingTextFields(100) {}

    void on_frame() override;

    void ScoretextDeviate();
};

}  // namespace fh
