/*
 * Registers the component's authored fields by name, so scene data can set the ramp texture and
 * the tint.
 */
#include "engine/media/ColourCorrection.h"

namespace fh {

const TypeInfo& ColourCorrection::static_type() {
    return define_type<ColourCorrection>("ColourCorrection", [](auto& t) {
        t.template base<Component>();
        t.field("ramp_texture", &ColourCorrection::ramp_texture);
        t.field("tint", &ColourCorrection::tint);
    });
}

}  // namespace fh
