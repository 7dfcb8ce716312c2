/*
 * Adds the navigation component types to the global registry for lookup.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSettings.h"

namespace fh {

void register_nav_types() {
    auto& r = TypeRegistry::global();
    r.add<NavSettings>();
    r.add<NavAgent>();
}

}  // namespace fh
