/*
 * Plays a recorded run again without a window and prints its transcript. The callback refuses an
 * unreadable file, or one recorded with other content, before it builds anything. It then starts a
 * Session from the recorded seed and store, loads the menu, and for each frame hands the recorded
 * lines to a Console before stepping the World by that frame's own time. An Autoplay watcher is
 * told of each console line before and after it runs. Exit code 2 means the replay could not
 * start, 1 that the menu did not load or a line was refused.
 */
#include "app/ReplayCommand.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/Console.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "app/commands/SessionCommands.h"

namespace fh {

namespace {

// Console answers are not part of the transcript.
struct NullBuffer : std::streambuf {
    // Handing the character back counts as success, so the stream stays good while the text is
    // dropped.
    int overflow(int c) override { return c; }
};

}  // namespace

void add_replay_command(CLI::App& root, int& exit_code) {
    struct Options {
        std::string file;
        std::string content;
    };
    // Shared with the callback, which runs while the command line is parsed, after this function
    // has returned. The options write into this object, so it has to live until then.
    auto opt = std::make_shared<Options>();
    CLI::App* replay = root.add_subcommand("replay", "Play a recorded run again, headless, and print its transcript");
    replay->add_option("file", opt->file, "Replay file written by play --record")->required();
    replay->add_option("--content", opt->content, "Content folder");

    replay->callback([opt, &exit_code] {
        std::ifstream in(opt->file, std::ios::binary);
        if (!in) {
            std::cerr << "fernhollow replay: cannot read " << opt->file << "\n";
            exit_code = 2;
            return;
        }
        std::string why;
        std::optional<ReplayFile> file = read_replay(in, why);
        if (!file) {
            std::cerr << "fernhollow replay: " << opt->file << ": " << why << "\n";
            exit_code = 2;
            return;
        }
        const std::string content_dir = opt->content.empty() ? default_content_dir() : opt->content;
        // The same input leads to the same hunt only on the same content, so a differing hash
        // stops here, before a Session exists.
        if (const std::string hash = content_hash(content_dir); hash != file->content) {
            std::cerr << "fernhollow replay: " << opt->file << " was recorded with other content (hash "
                      << file->content << "; " << content_dir << " has " << hash << ")\n";
            exit_code = 2;
            return;
        }
        SessionOptions so;
        so.content_dir = content_dir;
        so.memory_prefs = true;
        so.seed = file->seed;
        Session session(so);
        // Must come before the scene loads, so that the menu already starts from the recorded
        // values.
        restore_store(session.prefs(), file->store);
        NullBuffer null_buffer;
        std::ostream quiet(&null_buffer);
        Console console(session.world(), session.prefs(), quiet);
        add_session_commands(console, session);

        AutoplayOptions ao;
        ao.replaying = true;
        ao.person = file->screen_width > 0;  // a window's run
        // The recorded frames end the loop below, so the hunt count is set out of the way.
        ao.hunts = INT_MAX;
        if (!file->frames.empty()) ao.frame_s = file->frames.front().dt;
        Autoplay watcher(session, ao, std::cout);
        if (!session.world().load_scene_now("Menu")) {
            exit_code = 1;
            return;
        }
        // A window's size, as its run had it from the first frame on.
        if (file->screen_width > 0) session.set_screen_size(file->screen_width, file->screen_height);
        long refused = 0;
        for (size_t i = 0; i < file->frames.size(); ++i) {
            const ReplayFrame& f = file->frames[i];
            watcher.before_frame();
            // A frame's lines run before its step, so the step sees their input. Size lines go
            // straight to the session: the watcher does not see them and they cannot count as
            // refused.
            for (const std::string& line : f.lines) {
                int width = 0, height = 0;
                if (replay_screen_line(line, width, height)) {
                    session.set_screen_size(width, height);
                    continue;
                }
                watcher.before_line(line);
                const bool ran = console.run_line(line);
                watcher.after_line(line, ran);
                // The count rises at each refusal but only the first ten are printed: 25 refused
                // lines give 10 messages and leave the count at 25, which makes the exit code 1.
                if (!ran && refused++ < 10)
                    std::cerr << "fernhollow replay: frame " << i + 1 << ": \"" << line
                              << "\" was refused; the game no longer follows the recording\n";
            }
            session.world().step(f.dt);
        }
        watcher.print_summary();
        session.world().quit();
        exit_code = refused == 0 ? 0 : 1;
    });
}

}  // namespace fh
