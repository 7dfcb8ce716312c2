/*
 * Registers the height, slope and colour settings of a ground under the names scene data uses.
 * Fields left out keep the class defaults, which also serve grounds with no such component.
 */
#include "engine/media/GroundLook.h"

namespace fh {

const TypeInfo& GroundLook::static_type() {
    return define_type<GroundLook>("GroundLook", [](auto& t) {
        t.template base<Component>();
        t.field("low", &GroundLook::low);
        t.field("high", &GroundLook::high);
        t.field("top", &GroundLook::top);
        t.field("steep", &GroundLook::steep);
        t.field("high_from", &GroundLook::high_from);
        t.field("top_from", &GroundLook::top_from);
        t.field("steep_from", &GroundLook::steep_from);
        t.field("skirt_depth", &GroundLook::skirt_depth);
    });
}

}  // namespace fh
