// fernhollow: the game and its tools, one subcommand each.

#include "app/BalanceCommand.h"
#include "app/ContentFolder.h"
#include "app/PlayCommand.h"
#include "app/PrefsCommand.h"
#include "app/ReplayCommand.h"
#include "app/RunCommand.h"
#ifdef FH_HAVE_WINDOW
#include "app/desktop/WindowCommand.h"
#endif

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Fernhollow, a first-person hunting game", "fernhollow"};
    // As in git, a command's options go before or after its subcommand: a word a
    // subcommand does not know falls through to the command above. Inherited by every
    // subcommand added below.
    app.fallthrough();
    app.set_version_flag("--version", "fernhollow " FH_VERSION, "Print the version and exit");
    int exit_code = 0;  // set by the subcommands
    fh::add_play_command(app, exit_code);
    fh::add_replay_command(app, exit_code);
    fh::add_balance_command(app, exit_code);
    add_prefs_command(app, exit_code);
    fh::add_run_command(app, exit_code);
#ifdef FH_HAVE_WINDOW
    fh::add_window_command(app, exit_code);
#endif
    app.require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const fh::ContentFolderMissing& e) {
        std::cerr << "fernhollow: " << e.what() << "\n";
        return 1;
    }
    return exit_code;
}
