#pragma once
// A full-screen colour effect a camera object carries (the infrared view): the picture is
// mapped through a colour ramp and tinted while the component is enabled.
//
//   {"type": "ColourCorrection", "enabled": false, "ramp_texture": "infrared_ramp"}

#include <string>

#include "engine/core/Component.h"

namespace fh {

class ColourCorrection : public Component {
    FH_COMPONENT(ColourCorrection)
public:
    std::string ramp_texture;     // authored; brightness → colour lookup, "" = none
    Color tint = Color::white();  // authored; multiplies the result
};

}  // namespace fh
