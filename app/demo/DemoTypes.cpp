/*
 * Adds the four demo scripts to the global type registry, so call it before anything looks these
 * types up there by name.
 */
#include "app/demo/DemoTypes.h"

#include "app/demo/DelayedGreeter.h"
#include "app/demo/HookReporter.h"
#include "app/demo/SceneKeeper.h"
#include "app/demo/SlowTimer.h"

namespace fh::demo {

void register_demo_types() {
    auto& r = TypeRegistry::global();
    r.add<HookReporter>();
    r.add<SlowTimer>();
    r.add<DelayedGreeter>();
    r.add<SceneKeeper>();
}

}  // namespace fh::demo
