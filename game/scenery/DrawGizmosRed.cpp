/*
 * Hands a scene viewer a red sphere of 1 m radius centred on wherever the object stands when
 * guide() is called.
 */
#include "game/scenery/DrawGizmosRed.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& DrawGizmosRed::static_type() {
    return define_type<DrawGizmosRed>("DrawGizmosRed", [](auto& t) { t.template base<Script>(); });
}

GuideSphere DrawGizmosRed::guide() const { return {transform().position(), 1, Color::red()}; }

}  // namespace fh
