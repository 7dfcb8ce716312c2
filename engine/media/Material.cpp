/*
 * Registers the authored look and keeps texture offsets per property name, which are runtime state
 * and not registered as a field.
 */
#include "engine/media/Material.h"

namespace fh {

const TypeInfo& Material::static_type() {
    return define_type<Material>("Material", [](auto& t) {
        t.template base<Component>();
        t.field("colour", &Material::colour);
        t.field("main_texture", &Material::main_texture);
        t.field("glow", &Material::glow);
        t.field("tiling", &Material::tiling);
    });
}

Vec2 Material::texture_offset(std::string_view property) const {
    for (const auto& [name, offset] : offsets_)
        if (name == property) return offset;
    return {};
}

// Overwrites an existing entry, so each name is stored once and the linear search stays short.
void Material::set_texture_offset(std::string_view property, Vec2 offset) {
    for (auto& [name, o] : offsets_)
        if (name == property) {
            o = offset;
            return;
        }
    offsets_.emplace_back(std::string(property), offset);
}

}  // namespace fh
