#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/Console.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "app/commands/TimeCommands.h"
#include "engine/core/Log.h"
#include "game/hunt/Environments.h"
#ifdef FH_HAVE_WINDOW
#include "app/desktop/Window.h"
#include "app/desktop/WindowCommand.h"
#endif

namespace fh {

#ifdef FH_HAVE_WINDOW
namespace {

// A window run written as a replay, and watched as a replay watches it: both print one
// transcript. Device input is written as the frame sampled it; presses and console lines
// that act past the input are written as they run.
class WindowRecording : public WindowWatcher {
public:
    WindowRecording(Session& session, ReplayRecorder& recorder, std::uint64_t seed, std::string content,
                    float frame_s)
        : recorder_(recorder),
          seed_(seed),
          content_(std::move(content)),
          store_(snapshot_store(session.prefs())),
          watcher_(session, watch_options(frame_s), std::cout) {}

    void before_frame() override { watcher_.before_frame(); }
    void screen_size(int width, int height) override {
        if (!recorder_.begun()) recorder_.begin(seed_, content_, store_, width, height);
        else recorder_.line("screen " + std::to_string(width) + " " + std::to_string(height));
    }
    void before_line(const std::string& line) override { watcher_.before_line(line); }
    void after_line(const std::string& line, bool ran) override {
        watcher_.after_line(line, ran);
        if (!ran) return;
        if (line.empty()) {
            log_line("play --record: a press no console line gives (a debug-list slider) is not written to the recording");
            return;
        }
        const std::vector<std::string> w = split_words(line);
        if (w.empty() || w[0].starts_with('#')) return;
        const std::string& c = w[0];
        if (c == "key" || c == "axis" || c == "touch" || c == "pointer") return;  // written as sampled
        if (replay_command_allowed(line)) recorder_.line(line);
        else if (c != "get" && c != "step" && c != "screenshot" && c != "rect" && c != "help" && c != "quit")
            log_line("play --record: \"" + line + "\" is not written to the recording; its replay may differ");
    }
    void sampled(const InputState& state) override { input_.add(state, sampled_); }
    void end_frame(float dt) override {
        for (std::string& l : sampled_) recorder_.line(std::move(l));
        sampled_.clear();
        recorder_.end_frame(dt);
    }
    // The transcript's summary, and the file's end (a window that never opened leaves a header only).
    void finish() {
        watcher_.print_summary();
        if (!recorder_.begun()) recorder_.begin(seed_, content_, store_);
        recorder_.finish();
    }

private:
    static AutoplayOptions watch_options(float frame_s) {
        AutoplayOptions ao;
        ao.replaying = true;
        ao.person = true;
        ao.hunts = INT_MAX;
        ao.frame_s = frame_s;
        return ao;
    }
    ReplayRecorder& recorder_;
    std::uint64_t seed_;
    std::string content_;
    std::vector<ReplayStoreEntry> store_;
    Autoplay watcher_;
    InputLines input_;
    std::vector<std::string> sampled_;
};

}  // namespace
#endif

void add_play_command(CLI::App& root, int& exit_code) {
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
        if (!opt->headless) {
#ifdef FH_HAVE_WINDOW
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
            // A recorded run keeps to the offline calendar, as its replay will.
            const bool recording = !opt->record.empty();
            if (recording && !opt->time_server.empty()) {
                std::cerr << "fernhollow play --record: a recorded run has no internet time; leave out --time-server\n";
                exit_code = 2;
                return;
            }
            so.time_server = recording               ? std::string()
                             : opt->time_server.empty() ? std::string(TimeServer::default_host)
                                                        : opt->time_server;
            std::ofstream record_file;
            if (recording) {
                record_file.open(opt->record, std::ios::binary | std::ios::trunc);
                if (!record_file) {
                    std::cerr << "fernhollow play --record: cannot write " << opt->record << "\n";
                    exit_code = 2;
                    return;
                }
            }
            Session session(so);
            ReplayRecorder recorder(record_file);
            std::unique_ptr<WindowRecording> watch;
            if (recording) {
                const std::string content_dir = opt->content.empty() ? default_content_dir() : opt->content;
                watch = std::make_unique<WindowRecording>(session, recorder, opt->seed, content_hash(content_dir),
                                                          1.0f / 60);
            }
            if (!session.world().load_scene_now("Menu")) {
                exit_code = 1;
                return;
            }
            exit_code = run_window(session, opt->window, watch.get());
            if (watch) {
                watch->finish();
                if (!record_file) {
                    std::cerr << "fernhollow play --record: writing " << opt->record << " failed\n";
                    exit_code = std::max(exit_code, 1);
                }
            }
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
        ao.flow = opt->flow == "animals" ? AutoplayFlow::animals : AutoplayFlow::environments;
        if (!opt->env.empty()) ao.env = Autoplay::env_by_name(opt->env);
        ao.frame_s = opt->dt;
        ao.shop = !opt->no_shop;
        ao.skill = *bot_skill(opt->skill);
        ao.seed = opt->seed;
        std::ofstream record_file;
        std::unique_ptr<ReplayRecorder> recorder;
        if (!opt->record.empty()) {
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
            ao.on_start = [&session, &recorder, opt, content_dir] {
                recorder->begin(opt->seed, content_hash(content_dir), snapshot_store(session.prefs()));
            };
        }
        Autoplay bot(session, ao, std::cout);
        exit_code = bot.run();
        if (recorder) {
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
