#pragma once
// What every drawn thing has: an enabled flag (the component's own) and a material.
// Scripts that only need "the object's renderer" ask for this base.

#include "engine/core/Component.h"
#include "engine/media/Material.h"

namespace fh {

class Renderer : public Component {
    FH_COMPONENT(Renderer)
public:
    // Null when none is set; scripts test before they change it.
    Material* material() const { return material_.get(); }
    void set_material(Material* m) { material_ = m; }

private:
    Ref<Material> material_;  // authored as "material": "/Path/To/Material"
};

}  // namespace fh
