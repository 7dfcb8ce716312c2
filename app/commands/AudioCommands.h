#pragma once
// The audio listener in the console, read and set like statics:
//   get AudioSystem::master_volume     0…1 (a set is held to that range)
//   get AudioSystem::paused            the listener's pause switch

namespace fh {
class Console;
void add_audio_commands(Console& console);
}  // namespace fh
