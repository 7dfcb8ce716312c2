/*
 * Describes the sky's authored fields to the type system and finds the sky in force in a world.
 */
#include "engine/media/Sky.h"

#include "engine/core/World.h"

namespace fh {

const TypeInfo& Sky::static_type() {
    return define_type<Sky>("Sky", [](auto& t) {
        t.template base<Component>();
        t.field("top", &Sky::top);
        t.field("horizon", &Sky::horizon);
        t.field("disc", &Sky::disc);
        t.field("disc_degrees", &Sky::disc_degrees);
        t.field("fog_start", &Sky::fog_start);
        t.field("fog_end", &Sky::fog_end);
        t.field("night", &Sky::night);
    });
}

Sky* Sky::of(World& world) {
    for (const auto& o : world.objects()) {
        // Objects marked destroyed can still be in the list, so they are passed over like inactive
        // ones. A disabled Sky does not end the search.
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        if (auto* s = o->get_component<Sky>(); s && s->enabled()) return s;
    }
    return nullptr;
}

}  // namespace fh
