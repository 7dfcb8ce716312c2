/*
 * Describes the skinned renderer to the type system, adding the model name to Renderer's fields.
 */
#include "engine/media/SkinnedMeshRenderer.h"

namespace fh {

const TypeInfo& SkinnedMeshRenderer::static_type() {
    return define_type<SkinnedMeshRenderer>("SkinnedMeshRenderer", [](auto& t) {
        t.template base<Renderer>();
        t.field("model", &SkinnedMeshRenderer::model);
    });
}

}  // namespace fh
