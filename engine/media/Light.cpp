/*
 * Registers a light's authored fields by name.
 */
#include "engine/media/Light.h"

namespace fh {

const TypeInfo& Light::static_type() {
    return define_type<Light>("Light", [](auto& t) {
        t.template base<Component>();
        // These names stand in the order of LightKind's values; keep the two in step.
        t.enum_field("kind", &Light::kind, {"Directional", "Point", "Spot"});
        t.field("intensity", &Light::intensity);
        t.field("colour", &Light::colour);
        t.field("range", &Light::range);
        t.field("spot_angle", &Light::spot_angle);
    });
}

}  // namespace fh
