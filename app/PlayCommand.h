#pragma once
// `fernhollow play`: the game from its menu. The window client is not built yet, so for
// now only `--headless --autoplay` runs: the autoplay bot plays at a fixed frame time
// and prints its transcript on standard output (the log goes to standard error).

namespace CLI {
class App;
}

namespace fh {
void add_play_command(CLI::App& root, int& exit_code);
}  // namespace fh
