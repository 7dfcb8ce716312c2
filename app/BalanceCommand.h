#pragma once
// `fernhollow balance`: the autoplay bot plays stages many times over, at each skill and
// with the guns a player has at hand there, in separate processes of this executable (the
// engine's statics allow one hunt a process), and writes what came of it as balance.csv,
// balance.md and balance.svg.

namespace CLI {
class App;
}

namespace fh {
void add_balance_command(CLI::App& root, int& exit_code);
}  // namespace fh
