#pragma once
// `fernhollow window --scene NAME`: one scene in the desktop window, for trying a scene
// by hand and for the screenshot test (--frames, --screenshot).

namespace CLI {
class App;
}

namespace fh {
void add_window_command(CLI::App& root, int& exit_code);
}  // namespace fh
