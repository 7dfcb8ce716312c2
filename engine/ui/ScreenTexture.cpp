/*
 * Registers the authored fields of a screen picture and converts its inset between one PixelRect
 * and four floats.
 */
#include "engine/ui/ScreenTexture.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& ScreenTexture::static_type() {
    return define_type<ScreenTexture>("ScreenTexture", [](auto& t) {
        t.template base<Component>();
        t.field("texture", &ScreenTexture::texture);
        t.field("color", &ScreenTexture::color);
        t.field("inset_x", &ScreenTexture::inset_x);
        t.field("inset_y", &ScreenTexture::inset_y);
        t.field("inset_width", &ScreenTexture::inset_width);
        t.field("inset_height", &ScreenTexture::inset_height);
    });
}

// The inset is kept as four separate floats because each is registered as a field of its own;
// pixel_inset() puts them together again.
void ScreenTexture::set_pixel_inset(const PixelRect& r) {
    inset_x = r.x;
    inset_y = r.y;
    inset_width = r.width;
    inset_height = r.height;
}

Vec2 ScreenTexture::viewport_position() const {
    Vec3 p = transform().position();
    return {p.x, p.y};
}

}  // namespace fh
