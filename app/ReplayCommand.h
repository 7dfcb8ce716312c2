#pragma once
// `fernhollow replay FILE`: a run recorded with `fernhollow play --record FILE`, played
// back headless through the same scenes; it prints the transcript the run printed.

namespace CLI {
class App;
}

namespace fh {
void add_replay_command(CLI::App& root, int& exit_code);
}  // namespace fh
