#pragma once
// A look shared by every renderer that names it. Materials are components on scene
// objects (a "Materials" object with one child per look is the usual layout); renderers
// and scripts refer to them by path:
//
//   {"name": "DinoSkin", "components": [{"type": "Material", "colour": [1, 1, 1],
//                                        "main_texture": "raptor_diffuse"}]}
//   {"type": "SkinnedMeshRenderer", "material": "/Materials/DinoSkin"}
//
// Changing a material changes it for all its renderers. Texture offsets start at (0, 0).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace fh {

class Material : public Component {
    FH_COMPONENT(Material)
public:
    Color colour = Color::white();  // authored
    std::string main_texture;       // authored; the texture's name, "" for none
    bool glow = false;              // authored; drawn unlit at full colour (heat looks, flashes)
    Vec2 tiling{1, 1};              // authored; texture lengths across the shape, per axis

    // By shader property name, e.g. "_MainTex"; an unknown name reads (0, 0).
    Vec2 texture_offset(std::string_view property) const;
    void set_texture_offset(std::string_view property, Vec2 offset);

private:
    std::vector<std::pair<std::string, Vec2>> offsets_;
};

}  // namespace fh
