#pragma once
// A vitals read-out (health, hunger, thirst): shows a value as a whole number, halves
// rounding to even, in the ScreenText (or Text) on its object, after an optional
// label. The game writes `value`; the text follows at the end of the frame.
//
// The game's words: "displayed value" = value, "normal text colour" = normal_color.
//
//   {"type": "VitalText", "label": "", "normal_color": [1, 1, 1, 1]}

#include <string>

#include "engine/core/Script.h"

namespace fh {

class VitalText : public Script {
    FH_COMPONENT(VitalText)
public:
    float value = 0;                    // the displayed value
    Color normal_color = Color::white();  // authored
    std::string label;                  // authored; written before the number

    void on_start() override;
    void on_after_frame() override;
    // Writes the text now.
    void refresh();

private:
    long shown_ = 0;
    bool written_ = false;
};

}  // namespace fh
