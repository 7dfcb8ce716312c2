#pragma once
// Registers the camera rigs and scenery scripts with the type registry.

namespace fh {

void register_scenery_types();

}  // namespace fh
