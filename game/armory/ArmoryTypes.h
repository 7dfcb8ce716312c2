#pragma once

namespace fh {
// Adds the armory's scene scripts to the type registry and installs its step in the
// weapon set's start (UpgradedValuesSet).
void register_armory_types();
}  // namespace fh
