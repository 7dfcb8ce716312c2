#include "app/desktop/WindowCommand.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "app/Session.h"
#include "app/desktop/Window.h"
#include "engine/core/Log.h"

namespace fh {

void add_window_command(CLI::App& root, int& exit_code) {
    struct Options {
        std::string scene;
        std::string prefs;
        std::string content;
        std::uint64_t seed = 1;
        WindowOptions window;
    };
    auto opt = std::make_shared<Options>();
    CLI::App* cmd = root.add_subcommand("window", "Show one scene in a window");
    cmd->add_option("--scene", opt->scene, "Scene to load, by name")->required();
    cmd->add_option("--frames", opt->window.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cmd->add_option("--screenshot", opt->window.screenshot, "Write the window to this .png or .ppm file");
    cmd->add_option("--screenshot-frame", opt->window.screenshot_frame,
                    "Frame to take the screenshot after (default: the last one)")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--width", opt->window.width, "Window width in pixels")->check(CLI::Range(1, 16384));
    cmd->add_option("--height", opt->window.height, "Window height in pixels")->check(CLI::Range(1, 16384));
    cmd->add_option("--prefs", opt->prefs, "Preference store file");
    cmd->add_option("--content", opt->content, "Content folder");
    cmd->add_option("--seed", opt->seed, "Seed of the random generator");
    cmd->add_flag("--mute", opt->window.mute, "Play no sound");

    cmd->callback([opt, &exit_code] {
        SessionOptions so;
        so.content_dir = opt->content;
        so.prefs_path = opt->prefs;
        so.seed = opt->seed;
        Session session(so);
        if (!session.world().load_scene_now(opt->scene)) {
            exit_code = 1;
            return;
        }
        opt->window.title = "Fernhollow: " + opt->scene;
        exit_code = run_window(session, opt->window);
        session.world().quit();
    });
}

}  // namespace fh
