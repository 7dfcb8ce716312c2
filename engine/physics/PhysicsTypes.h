#pragma once

namespace fh {
// Colliders and rigid bodies, for content files and the console.
void register_physics_types();
}  // namespace fh
