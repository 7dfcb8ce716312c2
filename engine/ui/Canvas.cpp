#include "engine/ui/Canvas.h"

namespace fh {

const TypeInfo& Canvas::static_type() {
    return define_type<Canvas>("Canvas", [](auto& t) {
        t.template base<Component>();
        t.field("world_camera", &Canvas::world_camera);
        t.field("reference_resolution", &Canvas::reference_resolution);
        t.field("sort_order", &Canvas::sort_order);
    });
}

}  // namespace fh
