#pragma once
// `fernhollow run --headless --scene NAME ...`: one scene, stepped at a fixed frame time,
// driven by console commands.

namespace CLI {
class App;
}

namespace fh {
void add_run_command(CLI::App& root, int& exit_code);
}  // namespace fh
