// fernhollow: the game and its tools, one subcommand each.

#include "app/PrefsCommand.h"
#include "app/RunCommand.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Fernhollow, a first-person hunting game", "fernhollow"};
    int exit_code = 0;  // set by the subcommands
    add_prefs_command(app, exit_code);
    fh::add_run_command(app, exit_code);
    app.require_subcommand(1);
    CLI11_PARSE(app, argc, argv);
    return exit_code;
}
