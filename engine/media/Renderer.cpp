/*
 * Gives renderers their material field and texture offsets of their own that are looked up before
 * the material's.
 */
#include "engine/media/Renderer.h"

namespace fh {

const TypeInfo& Renderer::static_type() {
    return define_type<Renderer>("Renderer", [](auto& t) {
        t.template base<Component>();
        t.field("material", &Renderer::material_);
    });
}

Vec2 Renderer::texture_offset(std::string_view property) const {
    // An offset set to (0, 0) still counts as set and hides the material's.
    for (const auto& [name, offset] : offsets_)
        if (name == property) return offset;
    return material() ? material()->texture_offset(property) : Vec2{};
}

void Renderer::set_texture_offset(std::string_view property, Vec2 offset) {
    for (auto& [name, o] : offsets_)
        if (name == property) {
            o = offset;
            return;
        }
    // Stores a copy of the name, since the view may not outlive the call.
    offsets_.emplace_back(std::string(property), offset);
}

}  // namespace fh
