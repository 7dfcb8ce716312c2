#pragma once
// A rectangle on the screen in pixels, from the bottom-left corner, y up.

#include "engine/core/Math.h"

namespace fh {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels
    constexpr bool operator==(const PixelRect&) const = default;

    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool overlaps(const PixelRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

}  // namespace fh
