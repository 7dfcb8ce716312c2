/*
 * Registers the marker's two fields under the names that scene data uses.
 */
#include "game/wildlife/MinimapMarker.h"

namespace fh {

const TypeInfo& MinimapMarker::static_type() {
    return define_type<MinimapMarker>("MinimapMarker", [](auto& t) {
        t.template base<Component>();
        t.field("icon", &MinimapMarker::icon);
        t.field("colour", &MinimapMarker::colour);
    });
}

}  // namespace fh
