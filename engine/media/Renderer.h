#pragma once
// What every drawn thing has: an enabled flag (the component's own) and a material.
// Scripts that only need "the object's renderer" ask for this base.
//
// Texture offsets set on a renderer are its own (its copy of the material's look): they
// win over the material's for this renderer only.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Material.h"

namespace fh {

class Renderer : public Component {
    FH_COMPONENT(Renderer)
public:
    // Null when none is set; scripts test before they change it.
    Material* material() const { return material_.get(); }
    void set_material(Material* m) { material_ = m; }

    // By shader property name ("_MainTex"): the renderer's own offset if it set one, else
    // its material's, else (0, 0).
    Vec2 texture_offset(std::string_view property) const;
    void set_texture_offset(std::string_view property, Vec2 offset);

private:
    Ref<Material> material_;  // authored as "material": "/Path/To/Material"
    std::vector<std::pair<std::string, Vec2>> offsets_;
};

}  // namespace fh
