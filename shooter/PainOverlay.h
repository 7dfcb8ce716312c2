#pragma once
// The pain flash, on an object made from a template at each hit: shows a tint with a
// picture over the whole screen and fades it away over a time, then removes its
// object. (The game's "fades in the colour with the texture over 0.75 s" is
// fade_in(colour, texture, 0.75).) Shows through a ScreenTexture on the same object.
//
//   {"name": "PainFade", "components": [{"type": "ScreenTexture"}, {"type": "PainOverlay"}]}

#include <string>

#include "engine/core/Script.h"

namespace fh {

class PainOverlay : public Script {
    FH_COMPONENT(PainOverlay)
public:
    Color color = Color::clear();  // as shown now
    std::string texture;           // the picture shown

    void fade_in(Color tint, const std::string& texture, float seconds);
    void on_frame() override;
    bool fading() const { return fading_; }

private:
    void show();

    Color tint_;
    float seconds_ = 0;
    double elapsed_ = 0;  // s of game time
    bool fading_ = false;
};

}  // namespace fh
