/*
 * Runs one scene without a window, for scripts and tests driven by text. The options are gathered
 * while the command line is parsed; the callback then builds a Session, sets the screen size and
 * frame time, loads the scene, steps some frames and feeds the console commands from a file or
 * standard input. The log and the answers share standard output. Exit code 1 stands for a scene or
 * command file that cannot be opened; otherwise the result of the console's run is passed on.
 */
#include "app/RunCommand.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/SessionCommands.h"
#include "app/commands/TimeCommands.h"
#include "engine/core/Log.h"

namespace fh {

void add_run_command(CLI::App& root, int& exit_code) {
    struct Options {
        bool headless = false;
        std::string scene;
        // Any negative value counts as not given, which keeps an explicit 0 apart from the default
        // chosen in the callback.
        long frames = -1;
        float dt = 1.0f / 60;
        std::uint64_t seed = 1;
        std::string prefs;
        std::string commands;
        std::string content;
        bool strict = false;
        std::string time_server;
        int width = 1280, height = 720;
    };
    auto opt = std::make_shared<Options>();
    CLI::App* run = root.add_subcommand("run", "Run one scene headless, driven by console commands");
    run->add_flag("--headless", opt->headless, "Run without a window (the only mode of this command)")->required();
    run->add_option("--scene", opt->scene, "Scene to load, by name")->required();
    run->add_option("--frames", opt->frames, "Frames to step before the commands (default 60 without --commands)");
    run->add_option("--dt", opt->dt, "Frame time in seconds")->check(CLI::PositiveNumber);
    run->add_option("--seed", opt->seed, "Seed of the random generator");
    run->add_option("--prefs", opt->prefs, "Preference store file");
    run->add_option("--commands", opt->commands, "Console commands: a file, or - for standard input");
    run->add_option("--content", opt->content, "Content folder");
    run->add_option("--width", opt->width, "Screen width in pixels")->check(CLI::Range(1, 16384));
    run->add_option("--height", opt->height, "Screen height in pixels")->check(CLI::Range(1, 16384));
    run->add_flag("--strict", opt->strict, "Exit with code 2 at the first refused command");
    run->add_option("--time-server", opt->time_server, "Internet time server, HOST[:PORT] (default: none)")
        ->check(time_server_problem);

    run->callback([opt, &exit_code] {
        set_log_to_stdout(true);  // the log and the console's answers in one stream, in order
        SessionOptions so;
        so.content_dir = opt->content;
        so.prefs_path = opt->prefs;
        so.seed = opt->seed;
        so.time_server = opt->time_server;
        Session session(so);
        // Set before the scene loads, so cameras and widgets have the asked size from its first
        // frame.
        session.set_screen_size(opt->width, opt->height);
        Console console(session.world(), session.prefs(), std::cout);
        console.set_frame_time(opt->dt);
        add_session_commands(console, session);
        if (!session.world().load_scene_now(opt->scene)) {
            exit_code = 1;
            return;
        }
        // With --frames 10 this is 10 in either case. Without --frames it is 60 when there are no
        // commands, and 0 when there are, so that a script begins on the scene just as it was
        // loaded and does its own stepping.
        long frames = opt->frames >= 0 ? opt->frames : opt->commands.empty() ? 60 : 0;
        console.step_frames(frames);
        if (!opt->commands.empty()) {
            if (opt->commands == "-") {
                exit_code = console.run(std::cin, opt->strict);
            } else {
                // Opened only after the scene has loaded and the frames above have run, so a wrong
                // path is reported behind their output.
                std::ifstream in(opt->commands);
                if (!in) {
                    log_line("cannot read commands from " + opt->commands);
                    exit_code = 1;
                    return;
                }
                exit_code = console.run(in, opt->strict);
            }
        }
        session.world().quit();
    });
}

}  // namespace fh
