#pragma once
// A text widget on a canvas, drawn inside its rect.
//
//   {"type": "Text", "text": "Play", "font_size": 40, "alignment": "middle_center", "bold": true}
//
// font_size is in reference pixels (scaled with the canvas). With wrap, lines break at
// spaces to fit the rect's width; with best_fit, the size shrinks (down to
// best_fit_min) until the text fits the rect.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fh {

class Text : public Component {
    FH_COMPONENT(Text)
public:
    enum class Alignment {
        upper_left, upper_center, upper_right,
        middle_left, middle_center, middle_right,
        lower_left, lower_center, lower_right,
    };

    std::string text;  // authored "text"
    Color color;       // authored "color"
    int font_size = 28;                             // authored, reference pixels
    Alignment alignment = Alignment::middle_center; // authored, by name
    bool wrap = true;                               // authored
    bool best_fit = false;                          // authored
    int best_fit_min = 12;                          // authored, reference pixels
    bool bold = false;                              // authored

    // 0 left / bottom, 0.5 centre, 1 right / top.
    float horizontal_anchor() const { return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f; }
    float vertical_anchor() const { return 1.0f - static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f; }
};

}  // namespace fh
