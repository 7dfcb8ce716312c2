#pragma once
// Console commands that play input, applied at the next frame's input sampling:
// "key NAME down|up", "axis NAME VALUE", "touch X Y begin|move|end [ID]".
// They need the run's input source to be scripted input.

namespace fh {
class Console;
class InputSystem;
void add_input_commands(Console& console, InputSystem& input);
}  // namespace fh
