#pragma once

namespace fh {
// Adds every component and script type the content may name to the type registry.
void register_all_types();
}  // namespace fh
