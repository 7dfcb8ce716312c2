#pragma once
// Console commands for the first-person player:
//   "aim PATH"        turns the player's look at an object (its collider's centre, or
//                     its position when it has no collider)
//   "fire"            fires one shot of the gun in hand and says what it hit
//   "look YAW PITCH"  sets the look, degrees (positive pitch looks down)

namespace fh {
class Console;
void add_shooter_commands(Console& console);
}  // namespace fh
