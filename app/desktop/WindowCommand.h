#pragma once
// `fernhollow window --scene NAME`: one scene in the desktop window, for trying a scene
// by hand and for window tests (--frames, --screenshot, --commands).

#include <string>

namespace CLI {
class App;
}

namespace fh {

struct WindowOptions;

void add_window_command(CLI::App& root, int& exit_code);
// The window's options that `window` and `play` share: size, frames, screenshot, commands.
void add_window_options(CLI::App& command, WindowOptions& options);

}  // namespace fh
