#pragma once
// A picture laid straight on the screen (crosshair, hit marker). Its place is its
// object's position in viewport units (x, y: 0…1 from the bottom-left; (0.5, 0.5) is the
// centre); the pixel inset is the rectangle, in pixels, around that place.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PixelRect.h"

namespace fh {

class ScreenTexture : public Component {
    FH_COMPONENT(ScreenTexture)
public:
    std::string texture;  // authored "texture": the picture's name
    Color color;          // authored "color"

    PixelRect pixel_inset() const { return {inset_x, inset_y, inset_width, inset_height}; }
    void set_pixel_inset(const PixelRect& r);
    Vec2 viewport_position() const;  // the object's world position, x and y

    // authored "inset_x", "inset_y", "inset_width", "inset_height"
    float inset_x = 0, inset_y = 0, inset_width = 0, inset_height = 0;
};

}  // namespace fh
