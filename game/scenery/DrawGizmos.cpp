/*
 * Hands a scene viewer a yellow sphere of 1 m radius centred on wherever the object stands when
 * guide() is called.
 */
#include "game/scenery/DrawGizmos.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& DrawGizmos::static_type() {
    return define_type<DrawGizmos>("DrawGizmos", [](auto& t) { t.template base<Script>(); });
}

GuideSphere DrawGizmos::guide() const { return {transform().position(), 1, Color::yellow()}; }

}  // namespace fh
