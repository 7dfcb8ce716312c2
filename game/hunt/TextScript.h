#pragma once
// A floating text: the shot kind over a killed animal ("BODY SHOT") rises along its own up axis, grows
// by 3 points a frame and goes once it has lived more than 2 s of game time. The font
// keeps growing while game time is frozen; the text neither rises nor expires then.

#include "engine/core/Script.h"

namespace fh {

class TextScript : public Script {
    FH_COMPONENT(TextScript)
public:
    float textspeed = 100;  // units per second
    float timer = 0;       // seconds alive

    void on_frame() override;

    void ScoretextDeviate();
};

}  // namespace fh
