/*
 * Registers StaticScenery as a type derived from Component, with no fields.
 */
#include "engine/media/StaticScenery.h"

namespace fh {

const TypeInfo& StaticScenery::static_type() {
    return define_type<StaticScenery>("StaticScenery", [](auto& t) { t.template base<Component>(); });
}

}  // namespace fh
