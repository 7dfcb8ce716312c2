#pragma once
// `fernhollow prefs ...`: list, read, write and delete the keys of the preference store.

namespace CLI {
class App;
}

// Adds the subcommand to root. Failures set exit_code (1 missing key or unwritable
// store, 2 a value that does not parse).
void add_prefs_command(CLI::App& root, int& exit_code);
