#pragma once
// Text laid straight on the screen (the vitals read-outs). Like a screen texture, its
// place is its object's position in viewport units; scripts change its material colour.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fh {

class ScreenText : public Component {
    FH_COMPONENT(ScreenText)
public:
    std::string text;      // authored "text"
    Color material_color;  // authored "material_color"
    // authored: from its place to the text's lower left corner, in pixels of a 720-high
    // screen (scaled with the screen's height)
    Vec2 offset;

    Vec2 viewport_position() const;
};

}  // namespace fh
