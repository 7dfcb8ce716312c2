#pragma once
// A picture on a canvas: a sprite (by name), a tint, and for bars and dials a fill:
// horizontal from the left, vertical from the bottom, radial clockwise from the top,
// fill_amount of the whole. preserve_aspect keeps the sprite's own shape, centred in the rect.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fh {

class Image : public Component {
    FH_COMPONENT(Image)
public:
    std::string sprite;  // authored "sprite": the sprite's name
    Color color;         // authored "color"
    bool blocks_touches = false;  // authored: a panel that keeps touches from what lies below
    enum class Fill { none, horizontal, vertical, radial };
    Fill fill_method = Fill::none;  // authored, by name
    bool preserve_aspect = false;   // authored

    float fill_amount() const { return fill_amount_; }
    // Held to 0…1; a ratio that is not a number (0 / 0) shows an empty bar.
    void set_fill_amount(float f);

private:
    float fill_amount_ = 1;  // authored "fill_amount"
};

}  // namespace fh
