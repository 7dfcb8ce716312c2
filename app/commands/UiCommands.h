#pragma once
// Console commands for the widgets: "click PATH" presses a button, "drag PATH
// begin|move|end Y" drags a widget with the pointer at height Y (pixels).

namespace fh {
class Console;
void add_ui_commands(Console& console);
}  // namespace fh
