#pragma once

namespace fh {
// Adds the hunt's scene scripts and stage records to the type registry.
void register_hunt_types();
}  // namespace fh
