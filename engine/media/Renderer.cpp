#include "engine/media/Renderer.h"

namespace fh {

const TypeInfo& Renderer::static_type() {
    return define_type<Renderer>("Renderer", [](auto& t) {
        t.template base<Component>();
        t.field("material", &Renderer::material_);
    });
}

}  // namespace fh
