#pragma once

namespace fh::demo {
// Adds the demo scripts to the type registry.
void register_demo_types();
}  // namespace fh::demo
