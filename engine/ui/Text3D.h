#pragma once
// Text drawn in the world at its object's place (floating scores, hit banners).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fh {

class Text3D : public Component {
    FH_COMPONENT(Text3D)
public:
    std::string text;   // authored "text"
    Color color;        // authored "color"
    int font_size = 14; // authored "font_size", points; scripts grow it
};

}  // namespace fh
