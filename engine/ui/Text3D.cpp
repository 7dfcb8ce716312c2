/*
 * Registers the authored fields of a text drawn in the world: its string, colour and size.
 */
#include "engine/ui/Text3D.h"

namespace fh {

const TypeInfo& Text3D::static_type() {
    return define_type<Text3D>("Text3D", [](auto& t) {
        t.template base<Component>();
        t.field("text", &Text3D::text);
        t.field("color", &Text3D::color);
        t.field("font_size", &Text3D::font_size);
    });
}

}  // namespace fh
