/*
 * Looks up the world's ambient light afresh on each call and writes its colour; nothing is cached,
 * so a light disabled or destroyed since the last call is no longer found.
 */
#include "engine/media/AmbientLight.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fh {

const TypeInfo& AmbientLight::static_type() {
    return define_type<AmbientLight>("AmbientLight", [](auto& t) {
        t.template base<Component>();
        t.field("colour", &AmbientLight::colour);
    });
}

AmbientLight* AmbientLight::of(World& world) {
    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        // An object whose light is disabled is passed over, and the scan goes on to the next.
        if (auto* a = o->get_component<AmbientLight>(); a && a->enabled()) return a;
    }
    return nullptr;
}

void AmbientLight::set_scene_colour(World& world, Color c) {
    if (AmbientLight* a = of(world)) {
        a->colour = c;
        return;
    }
    log_line("ambient light: scene \"" + world.active_scene_name() + "\" has no AmbientLight; colour not set");
}

}  // namespace fh
