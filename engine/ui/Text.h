#pragma once
// A text widget on a canvas.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fh {

class Text : public Component {
    FH_COMPONENT(Text)
public:
    std::string text;  // authored "text"
    Color color;       // authored "color"
};

}  // namespace fh
