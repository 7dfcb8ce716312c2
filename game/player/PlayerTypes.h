#pragma once

namespace fh {
// Makes the player's scripts known to the loader and the console.
void register_player_types();
}  // namespace fh
