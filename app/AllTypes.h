#pragma once

namespace fh {
class ShooterHooks;
// Adds every component and script type the content may name to the type registry.
void register_all_types();
// Puts the game's steps (shot and arrow dispatch, the armory's hand-over) in a world's hooks.
void install_game_hooks(ShooterHooks& hooks);
}  // namespace fh
