/*
 * Exposes the wind vector to scene data; there is no start-up or per-frame code.
 */
#include "game/scenery/AS_Environment.h"

namespace fh {

const TypeInfo& AS_Environment::static_type() {
    return define_type<AS_Environment>("AS_Environment", [](auto& t) {
        t.template base<Script>();
        t.field("WindSpeed", &AS_Environment::WindSpeed);
    });
}

}  // namespace fh
