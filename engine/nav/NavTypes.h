#pragma once

namespace fh {
// Navigation settings and agents, for content files and the console.
void register_nav_types();
}  // namespace fh
