/*
 * Declares the window subcommand and the window options it shares with other commands. Parsing
 * writes the values straight into an options struct; the subcommand's callback then builds a
 * session from them, loads the scene, runs the window and leaves the outcome in the caller's exit
 * code.
 */
#include "app/desktop/WindowCommand.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "app/Session.h"
#include "app/desktop/Window.h"
#include "engine/core/Log.h"

namespace fh {

// The options are bound by reference, so the struct must live until parsing is over. An option
// that is not given leaves the struct's default in place.
void add_window_options(CLI::App& cmd, WindowOptions& o) {
    cmd.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cmd.add_option("--screenshot", o.screenshot, "Write the window to this .png or .ppm file");
    cmd.add_option("--screenshot-frame", o.screenshot_frame, "Frame to take the screenshot after (default: the last one)")
        ->check(CLI::NonNegativeNumber);
    // Sizes outside 1 to 16384 are refused while parsing, before any session exists.
    cmd.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(1, 16384));
    cmd.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(1, 16384));
    cmd.add_flag("--phone", o.phone, "A phone's 19.5:9 landscape window, as high as --height");
    cmd.add_option("--commands", o.commands,
                   "Console commands: a file, or - for standard input; one line a frame unless step says otherwise");
    cmd.add_flag("--strict", o.strict, "Exit with code 2 at the first refused command");
    cmd.add_flag("--mute", o.mute, "Play no sound");
}

void add_window_command(CLI::App& root, int& exit_code) {
    struct Options {
        std::string scene;
        std::string prefs;
        std::string content;
        std::uint64_t seed = 1;
        WindowOptions window;
    };
    // Parsing happens after this function has returned. The callback's copy of the pointer keeps
    // the bound fields alive until then; exit_code is held by reference, so the caller must keep
    // it alive as well.
    auto opt = std::make_shared<Options>();
    CLI::App* cmd = root.add_subcommand("window", "Show one scene in a window");
    cmd->add_option("--scene", opt->scene, "Scene to load, by name")->required();
    add_window_options(*cmd, opt->window);
    cmd->add_option("--prefs", opt->prefs, "Preference store file");
    cmd->add_option("--content", opt->content, "Content folder");
    cmd->add_option("--seed", opt->seed, "Seed of the random generator");

    cmd->callback([opt, &exit_code] {
        SessionOptions so;
        so.content_dir = opt->content;
        so.prefs_path = opt->prefs;
        so.seed = opt->seed;
        Session session(so);
        // An unknown or unloadable scene ends the command with 1 before a window opens.
        if (!session.world().load_scene_now(opt->scene)) {
            exit_code = 1;
            return;
        }
        opt->window.title = "Fernhollow: " + opt->scene;
        exit_code = run_window(session, opt->window);
        // Closing the window ends the loop without asking the world to quit, so that is done here
        // for every outcome.
        session.world().quit();
    });
}

}  // namespace fh
