/*
 * Registers the play subcommand and runs it from a callback during parsing. The callback first
 * turns down option combinations that cannot run, then takes one of two roads: a window on a
 * session that starts at the Menu scene, or the bot in a headless session, recorded on request.
 * The outcome leaves through exit_code: 2 when the run is turned down, 1 when the menu does not
 * load or the recording cannot be completed, otherwise what run_window or the bot returns.
 */
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "app/commands/TimeCommands.h"
#include "game/hunt/Environments.h"
#ifdef FH_HAVE_WINDOW
#include "app/desktop/Window.h"
#include "app/desktop/WindowCommand.h"
#endif

namespace fh {

void add_play_command(CLI::App& root, int& exit_code) {
    // The initial values here are what a run uses for each option left out.
    struct Options {
        bool headless = false;
        bool autoplay = false;
        std::string env;
        std::string flow = "environments";
        int hunts = 3;
        std::uint64_t seed = 1;
        std::string prefs;
        std::string content;
        float dt = 1.0f / 60;
        bool no_shop = false;
        std::string time_server;
        std::string record;
        std::string skill = "perfect";
#ifdef FH_HAVE_WINDOW
        WindowOptions window;
#endif
    };
    // The parser fills these fields after this function has returned, so they cannot be plain
    // locals; the callback's copy of the pointer keeps them alive. exit_code is held by reference
    // and must outlive the parsing too.
    auto opt = std::make_shared<Options>();
    CLI::App* play = root.add_subcommand("play", "Play the game from its menu");
    play->add_flag("--headless", opt->headless, "Run without a window, at a fixed frame time");
    play->add_flag("--autoplay", opt->autoplay, "Let the bot play and print a transcript of each hunt");
    play->add_option("--env", opt->env, "Environment to hunt in (default: each in turn)")
        ->check(CLI::IsMember(environment_names()));
    play->add_option("--flow", opt->flow, "The menu road the bot takes: environments (default) or animals")
        ->check(CLI::IsMember({"environments", "animals"}));
    play->add_option("--hunts", opt->hunts, "Hunts to play")->check(CLI::Range(1, 10000));
    play->add_option("--seed", opt->seed, "Seed of the random generator");
    play->add_option("--prefs", opt->prefs, "Preference store file");
    play->add_option("--content", opt->content, "Content folder");
    // The same bounds as read_replay puts on a frame's time step, so a step accepted here can also
    // be replayed.
    play->add_option("--dt", opt->dt, "Frame time in seconds")->check(CLI::Range(0.001f, 0.1f));
    play->add_flag("--no-shop", opt->no_shop, "Keep the guns as they are between hunts");
    play->add_option("--time-server", opt->time_server, "Internet time server, HOST[:PORT] (window default: pool.ntp.org)")
        ->check(time_server_problem);
    play->add_option("--skill", opt->skill, "How the bot aims: novice, average, expert or perfect (default)")
        ->check(CLI::IsMember({"novice", "average", "expert", "perfect"}));
    play->add_option("--record", opt->record, "Write the run's input to a replay file (see fernhollow replay)");
#ifdef FH_HAVE_WINDOW
    add_window_options(*play, opt->window);
#endif

    // The refusals run before any session is built. They go from the general to the particular,
    // and the first that applies sets the code and ends the callback.
    play->callback([opt, &exit_code] {
        if (!opt->headless && opt->autoplay) {
            std::cerr << "fernhollow play --autoplay: the bot plays headless; add --headless\n";
            exit_code = 2;
            return;
        }
#ifdef FH_HAVE_WINDOW
        if (opt->headless && !opt->window.commands.empty()) {
            std::cerr << "fernhollow play --headless: --commands drives the window; headless, use fernhollow run --headless\n";
            exit_code = 2;
            return;
        }
#endif
        if (!opt->headless && !opt->record.empty()) {
            std::cerr << "fernhollow play --record: only a headless run is recorded yet; add --headless --autoplay\n";
            exit_code = 2;
            return;
        }
        if (!opt->headless) {
#ifdef FH_HAVE_WINDOW
            // Asked before the session is made, so without a display neither the store nor the
            // content is touched by one.
            if (!display_available()) {
                std::cerr << "fernhollow play: there is no display to open the game's window on; "
                             "run it on a desktop, or with --headless --autoplay\n";
                exit_code = 2;
                return;
            }
            // The game in a window, from its menu, with the user's store.
            SessionOptions so;
            so.prefs_path = opt->prefs;
            so.content_dir = opt->content;
            so.seed = opt->seed;
            // A window run falls back to the default time server, whereas the headless road below
            // passes an empty option on as it is.
            so.time_server = opt->time_server.empty() ? std::string(TimeServer::default_host) : opt->time_server;
            Session session(so);
            if (!session.world().load_scene_now("Menu")) {
                exit_code = 1;
                return;
            }
            exit_code = run_window(session, opt->window);
            // Quits the world once the window loop has ended, while the session still exists.
            session.world().quit();
#else
            std::cerr << "fernhollow play: this build has no window client; run it with --headless --autoplay\n";
            exit_code = 2;
#endif
            return;
        }
        if (!opt->autoplay) {
            std::cerr << "fernhollow play --headless: nobody is at the controls without a window; add --autoplay\n";
            exit_code = 2;
            return;
        }
        SessionOptions so;
        so.prefs_path = opt->prefs;
        so.content_dir = opt->content;
        so.seed = opt->seed;
        so.time_server = opt->time_server;  // the bot's runs repeat: no internet time unless asked
        Session session(so);
        AutoplayOptions ao;
        ao.hunts = opt->hunts;
        // The check on --flow lets two words through, so whatever is not "animals" is
        // "environments".
        ao.flow = opt->flow == "animals" ? AutoplayFlow::animals : AutoplayFlow::environments;
        if (!opt->env.empty()) ao.env = Autoplay::env_by_name(opt->env);
        ao.frame_s = opt->dt;
        ao.shop = !opt->no_shop;
        // Dereferenced without a test: the check on --skill admits four words, and bot_skill has
        // to return a value for each of them. A new word in that list needs one there as well.
        ao.skill = *bot_skill(opt->skill);
        ao.seed = opt->seed;
        // The file is declared before the recorder that writes to it, and both before the bot, so
        // they are destroyed in the reverse order and nobody is left holding a dead stream.
        std::ofstream record_file;
        std::unique_ptr<ReplayRecorder> recorder;
        if (!opt->record.empty()) {
            // Opening empties an existing file at once, before the first hunt. Binary mode keeps
            // line ends as the single '\n' that read_line looks for.
            record_file.open(opt->record, std::ios::binary | std::ios::trunc);
            if (!record_file) {
                std::cerr << "fernhollow play --record: cannot write " << opt->record << "\n";
                exit_code = 2;
                return;
            }
            const std::string content_dir = opt->content.empty() ? default_content_dir() : opt->content;
            // The store as the first scene finds it, after the bot has set it up.
            recorder = std::make_unique<ReplayRecorder>(record_file);
            ao.recorder = recorder.get();
            // content_dir is captured by value because it ends with this block, before the bot
            // runs; session and recorder live until the callback returns and can be captured by
            // reference.
            ao.on_start = [&session, &recorder, opt, content_dir] {
                recorder->begin(opt->seed, content_hash(content_dir), snapshot_store(session.prefs()));
            };
        }
        Autoplay bot(session, ao, std::cout);
        exit_code = bot.run();
        if (recorder) {
            // The end line and the flush come before the stream is tested. A stream keeps its
            // failed state, so this one test also catches a write that failed in the middle of the
            // run, and its code 1 replaces the bot's.
            recorder->finish();
            if (!record_file) {
                std::cerr << "fernhollow play --record: writing " << opt->record << " failed\n";
                exit_code = 1;
            }
        }
        session.world().quit();
    });
}

}  // namespace fh
