#pragma once

namespace fh {
class ShooterHooks;
// Adds the armory's scene scripts to the type registry.
void register_armory_types();
// Puts the armory's step in a world's weapon-set start (UpgradedValuesSet).
void install_armory_hooks(ShooterHooks& hooks);
}  // namespace fh
