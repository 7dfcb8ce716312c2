#pragma once
// A full-screen fade, on an object made from a template for the occasion. A fade in
// goes from a colour to clear and then removes its object; a fade out goes from clear
// to a colour. Both run in scaled game time, so a frozen game holds the fade.
// When a fade out reaches its full colour it starts, once, the sequence named
// black_sequence ("GameOver", the hunt's death sequence) on the first active script in
// the scene whose type has a sequence of that name, and removes its object 1 s later.
// The colour shows through a ScreenTexture or an Image on the same object, if any.
//
//   {"name": "LevelFade", "components": [{"type": "ScreenTexture"}, {"type": "ScreenFade"}]}

#include <string>

#include "engine/core/Script.h"

namespace fh {

class ScreenFade : public Script {
    FH_COMPONENT(ScreenFade)
public:
    std::string black_sequence = "GameOver";  // authored; "" starts nothing
    float remove_delay = 1;                   // authored; s after a fade out completes

    Color color = Color::clear();  // as shown now

    void fade_in(Color from, float seconds);
    void fade_out(Color to, float seconds);
    void FadeInFromBlack(float seconds) { fade_in(Color::black(), seconds); }
    void FadeOutToBlack(float seconds) { fade_out(Color::black(), seconds); }

    void on_frame() override;

    bool fading() const { return mode_ != Mode::none; }
    bool reached_full() const { return reached_full_; }  // a fade out has completed

private:
    enum class Mode { none, in, out };
    void show();
    void start_black_sequence();

    Mode mode_ = Mode::none;
    Color target_;
    float seconds_ = 0;
    double elapsed_ = 0;  // s of game time
    bool reached_full_ = false;
};

}  // namespace fh
