/*
 * Registers the authored fields of a screen text and reads its place from the x and y of its
 * object's world position; z is dropped.
 */
#include "engine/ui/ScreenText.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& ScreenText::static_type() {
    return define_type<ScreenText>("ScreenText", [](auto& t) {
        t.template base<Component>();
        t.field("text", &ScreenText::text);
        t.field("material_color", &ScreenText::material_color);
        t.field("offset", &ScreenText::offset);
    });
}

Vec2 ScreenText::viewport_position() const {
    Vec3 p = transform().position();
    return {p.x, p.y};
}

}  // namespace fh
