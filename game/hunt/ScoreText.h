#pragma once
// A floating text: the score over a killed animal ("+20") rises along its own up axis, grows
// by 3 points a frame and goes once it has lived more than 2 s of game time. The font
// keeps growing while game time is frozen; the text neither rises nor expires then.

#include "engine/core/Script.h"
#include "game/hunt/RisingTextRecord.h"

namespace fh {

class ScoreText : public Script, public RisingTextFields {
    FH_COMPONENT(ScoreText)
public:
    ScoreText() : RisingTextFields(50) {}

    void on_frame() override;

    void ScoretextDeviate();
};

}  // namespace fh
