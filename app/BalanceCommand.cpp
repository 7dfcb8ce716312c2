/*
 * Adds a command that measures how hard the stages are by having the bot play them many times. It
 * builds one Run for each combination of stage, gun, skill and seed, and worker threads play them
 * by starting this same program as a child process with a store prepared for that run. The child's
 * transcript and recording are parsed back into the Run. Once all workers have joined, the runs
 * are summed into Rows, one for each stage, gun and skill, and those feed the CSV, the Markdown
 * report and the SVG chart. The list of runs is complete before the first thread starts, so
 * workers share it without a lock, each writing only the elements it claimed.
 */
#include "app/BalanceCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/BotSkill.h"
#include "engine/store/PrefStore.h"
#include "game/hunt/Environments.h"

namespace fh {

namespace {

namespace fs = std::filesystem;

// These are the keys looked up in Row::losses, so they must match the transcript's wording letter
// for letter. Their order is also the order of the loss columns in both report headers.
const char* const causes[] = {"countdown", "death", "kill trigger", "missing shot kind"};

// The guns a player has at the stage: each category's starter, or the cheapest one to buy.
// The bot's own armory visit equips the best owned gun of the category the stage asks for.
const char* const gun_kinds[] = {"starter", "cheapest bought"};

// env indexes environments; stage counts from 1 to 8.
struct Stage {
    int env;
    int stage;
};

// The first four fields say what to play and are set before the threads start; play fills in the
// rest. A run that came to no result keeps the defaults, with played false.
struct Run {
    Stage stage{};
    int gun = 0;  // index into gun_kinds
    std::string skill;
    int seed = 1;
    // Results.
    bool played = false;
    bool won = false;
    double seconds = 0;
    int kills = 0;
    int shots = 0;
    // Stays empty for a win.
    std::string cause;
    std::string gun_name;
};

// Reads the bytes unchanged, and gives an empty string when the file cannot be opened, which play
// then treats as a transcript without a result.
std::string read_file(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The search resumes one character after each match, so overlapping matches count too. The shot
// count needs this: two "fire" lines in a row share the newline between them, and skipping a whole
// match would count them as one.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One hunt in a process of its own, from a store made for it; the transcript and the
// recording give the result, the kills and the shots.
void play(Run& r, const std::string& exe, const fs::path& dir, int index, std::mutex& store_mutex) {
    // The run's index names its files, which keeps parallel runs apart in the shared folder.
    const fs::path base = dir / std::to_string(index);
    {
        std::lock_guard<std::mutex> lock(store_mutex);  // the stores are apart; their library is one
        // Lives only in this block, so the store is closed before the child process opens the same
        // file.
        PrefStore store(base.string() + ".sqlite3");
        // The command line below names only the environment; the stage reaches the child through
        // this progress value.
        store.set_int(environments[r.stage.env].progress_key, r.stage.stage);
        // Without cash the bot's armory visit cannot pay for a better gun or an upgrade, so the
        // run measures the gun it was given.
        store.set_int(keys::Cash, 0);
        // One gun in each category, since the stage decides which category is asked for: the
        // starter run owns 0, 4 and 8, the other one 1, 5 and 9.
        for (int g : {0, 4, 8}) store.set_int("LockedGun" + std::to_string(g + r.gun), 1);
        store.save();
    }
    const std::string cmd = "'" + exe + "' play --headless --autoplay --hunts 1 --env " + environments[r.stage.env].name +
                            " --seed " + std::to_string(r.seed) + " --skill " + r.skill + " --prefs '" + base.string() +
                            ".sqlite3' --record '" + base.string() + ".replay' > '" + base.string() +
                            ".txt' 2>/dev/null";
    // Blocks this worker until the child ends, so the number of workers is also the number of
    // hunts going on at once.
    const int code = std::system(cmd.c_str());
    const std::string t = read_file(base.string() + ".txt");
    const std::string rec = read_file(base.string() + ".replay");
    // Takes the errors of the removals below, as some of these files may not exist. Both texts are
    // already in memory by then.
    std::error_code ec;
    for (const char* ext : {".sqlite3", ".sqlite3-wal", ".sqlite3-shm", ".sqlite3.lock", ".txt", ".replay"})
        fs::remove(base.string() + ext, ec);
    // Without a clean exit and a result line the run stays unplayed, and is reported apart from
    // the losses.
    const size_t result = t.find("  result: ");
    if (code != 0 || result == std::string::npos) return;
    r.played = true;
    // The marker "  result: " is 10 characters long, so the outcome starts right behind it.
    r.won = t.compare(result + 10, 4, "won ") == 0;
    const size_t after = t.find(" after ", result);
    if (after != std::string::npos) r.seconds = std::atof(t.c_str() + after + 7);
    // The cause begins 18 characters into the marker, 10 for the marker and 8 for the words that
    // introduce a loss, and ends where " after " starts.
    if (!r.won && after != std::string::npos) r.cause = t.substr(result + 18, after - result - 18);
    r.kills = static_cast<int>(count(t, "  kill: "));
    // Shots come from the recording, where each is a line holding just "fire"; kills come from the
    // transcript.
    r.shots = static_cast<int>(count(rec, "\nfire\n"));
    // The name is the text between the first "  gun: " and the colon that follows it.
    if (const size_t g = t.find("  gun: "); g != std::string::npos) {
        const size_t end = t.find(':', g + 7);
        r.gun_name = t.substr(g + 7, end - g - 7);
    }
}

// The sum of all seeds for one stage, gun and skill. runs includes the failed ones, while kills,
// shots, seconds and losses come only from runs that were played.
struct Row {
    Stage stage{};
    int gun = 0;
    std::string skill;
    std::string gun_name;
    int runs = 0, wins = 0, kills = 0, shots = 0, failed = 0;
    std::vector<double> seconds;
    std::map<std::string, int> losses;
    // Sorts a copy, so the row keeps its order. Times of 10, 20 and 40 give 20; adding 80 gives
    // 30, the mean of the middle two. A row with no played run gives 0.
    double median() const {
        if (seconds.empty()) return 0;
        std::vector<double> s = seconds;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
};

std::string fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string stage_name(const Stage& s) { return std::string(environments[s.env].name) + " " + std::to_string(s.stage); }

// Draws one line for each skill across the stages, with the wins of both guns added together.
void write_svg(const fs::path& file, const std::vector<Stage>& stages, const std::vector<std::string>& skills,
               const std::vector<Row>& rows) {
    // Each stage takes 30 pixels, so 24 stages make a width of 780; counting at least two keeps
    // room for the title and legend. h is the y of the base line, and the picture is 80 taller to
    // hold the slanted stage names.
    const int w = 60 + 30 * static_cast<int>(std::max<size_t>(stages.size(), 2)), h = 300;
    const char* const colours[] = {"#d62728", "#ff7f0e", "#2ca02c", "#1f77b4"};
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h + 80 << "\">\n"
        << "<text x=\"10\" y=\"20\" font-family=\"sans-serif\" font-size=\"14\">Win rate per stage (both guns)</text>\n"
        << "<line x1=\"50\" y1=\"" << h << "\" x2=\"" << w - 10 << "\" y2=\"" << h << "\" stroke=\"black\"/>\n"
        << "<line x1=\"50\" y1=\"40\" x2=\"50\" y2=\"" << h << "\" stroke=\"black\"/>\n";
    // The scale runs from y 300 at 0% up to 40 at 100%. The extra 4 lowers the text to sit level
    // with its value: the labels land at 304, 174 and 44.
    for (int p = 0; p <= 100; p += 50)
        out << "<text x=\"10\" y=\"" << h - (h - 40) * p / 100 + 4 << "\" font-family=\"sans-serif\" font-size=\"10\">"
            << p << "%</text>\n";
    auto x_of = [&](size_t i) { return 65 + 30 * static_cast<int>(i); };
    for (size_t i = 0; i < stages.size(); ++i)
        out << "<text x=\"" << x_of(i) << "\" y=\"" << h + 12 << "\" font-family=\"sans-serif\" font-size=\"9\" "
            << "transform=\"rotate(60 " << x_of(i) << " " << h + 12 << ")\">" << stage_name(stages[i]) << "</text>\n";
    for (size_t k = 0; k < skills.size(); ++k) {
        out << "<polyline class=\"skill\" data-skill=\"" << skills[k] << "\" fill=\"none\" stroke=\""
            << colours[k % 4] << "\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < stages.size(); ++i) {
            // Adds up counts instead of averaging the two rates, so each run weighs the same.
            // Failed runs are in the total and lower the rate.
            int runs = 0, wins = 0;
            for (const Row& r : rows)
                if (r.skill == skills[k] && r.stage.env == stages[i].env && r.stage.stage == stages[i].stage)
                    runs += r.runs, wins += r.wins;
            const double rate = runs ? static_cast<double>(wins) / runs : 0;
            // SVG's y grows downwards, so the rate is subtracted from the base line: a rate of 0.5
            // is drawn at 170.0.
            out << (i ? " " : "") << x_of(i) << "," << fixed(h - (h - 40) * rate, 1);
        }
        // The legend entry uses the same k % 4 as the line, which ties the two by colour.
        out << "\"/>\n<text x=\"" << w - 90 << "\" y=\"" << 40 + 14 * k << "\" fill=\"" << colours[k % 4]
            << "\" font-family=\"sans-serif\" font-size=\"12\">" << skills[k] << "</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace

// Only registers the command; the work happens in the callback, during parsing. exit_code is
// captured by reference and must still exist then.
void add_balance_command(CLI::App& root, int& exit_code) {
    struct Options {
        std::string skills = "novice,average,expert";
        int runs = 10;
        std::string out = ".";
        std::string stages;
        int jobs = 0;
    };
    // The parser keeps references to these fields and writes to them after this function has
    // returned. The callback's copy of the pointer keeps them alive until then.
    auto opt = std::make_shared<Options>();
    CLI::App* cmd = root.add_subcommand("balance", "Play every stage many times at each skill and report the wins");
    cmd->add_option("--skill", opt->skills, "Skills, comma separated (default novice,average,expert)");
    cmd->add_option("--runs", opt->runs, "Seeded runs per stage, gun and skill (default 10)")->check(CLI::Range(1, 1000));
    cmd->add_option("--out", opt->out, "Folder for balance.csv, balance.md and balance.svg (default .)");
    cmd->add_option("--stages", opt->stages, "Stages, e.g. Mountain:1,Island:8 (default all 24)");
    cmd->add_option("--jobs", opt->jobs, "Processes at once (default: one per core)")->check(CLI::Range(1, 256));

    cmd->callback([opt, &exit_code] {
        std::vector<std::string> skills;
        for (std::stringstream in(opt->skills); in.good();) {
            std::string s;
            std::getline(in, s, ',');
            // Names are checked before anything is played, and a bad one ends the command with
            // exit code 2. An empty piece, as after a trailing comma, is looked up like any other
            // name.
            if (!bot_skill(s)) {
                std::cerr << "fernhollow balance: no skill \"" << s << "\" (novice, average, expert, perfect)\n";
                exit_code = 2;
                return;
            }
            skills.push_back(s);
        }
        std::vector<Stage> stages;
        if (opt->stages.empty()) {
            for (int e = 0; e < static_cast<int>(environments.size()); ++e)
                for (int s = 1; s <= 8; ++s) stages.push_back({e, s});
        } else {
            for (std::stringstream in(opt->stages); in.good();) {
                std::string item;
                std::getline(in, item, ',');
                const size_t colon = item.find(':');
                int env = -1;
                for (int e = 0; e < static_cast<int>(environments.size()); ++e)
                    if (colon != std::string::npos && item.compare(0, colon, environments[e].name) == 0) env = e;
                // An item without a colon gets stage 0, and so does text that is not a number.
                // Both fail the range check below.
                const int stage = colon == std::string::npos ? 0 : std::atoi(item.c_str() + colon + 1);
                if (env < 0 || stage < 1 || stage > 8) {
                    std::cerr << "fernhollow balance: no stage \"" << item << "\" (ENV:N, ENV Mountain, Forest or Island, N 1 to 8)\n";
                    exit_code = 2;
                    return;
                }
                stages.push_back({env, stage});
            }
        }
        std::error_code ec;
        fs::create_directories(opt->out, ec);
        // The process id keeps two balance commands running at the same time out of each other's
        // files.
        const fs::path work = fs::temp_directory_path() / ("fh-balance-" + std::to_string(getpid()));
        fs::create_directories(work, ec);
        if (ec) {
            std::cerr << "fernhollow balance: cannot make " << work << "\n";
            exit_code = 1;
            return;
        }
        // On Linux this link leads to the running program, so the children are the same build
        // however the command was started.
        const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();

        std::vector<Run> runs;
        for (const Stage& s : stages)
            for (int g = 0; g < 2; ++g)
                for (const std::string& k : skills)
                    for (int seed = 1; seed <= opt->runs; ++seed) {
                        Run r;
                        r.stage = s;
                        r.gun = g;
                        r.skill = k;
                        r.seed = seed;
                        runs.push_back(std::move(r));
                    }

        // Worker threads only start processes and wait for them: no engine in this one.
        const int jobs = opt->jobs > 0 ? opt->jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        // next hands out run indexes, and finished counts the runs that are done, which is what
        // the progress loop waits for.
        std::atomic<size_t> next{0}, finished{0};
        std::mutex store_mutex;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (int j = 0; j < jobs; ++j)
            workers.emplace_back([&] {
                // The increment is atomic, so no two workers get the same index. Each worker stops
                // at its first index past the end: with 4 workers and 10 runs, next finishes at
                // 14.
                for (size_t i; (i = next++) < runs.size();) {
                    play(runs[i], exe, work, static_cast<int>(i), store_mutex);
                    ++finished;
                }
            });
        const bool tty = isatty(STDERR_FILENO);
        // The starting value is one that done cannot have, so the first pass draws the empty bar.
        for (size_t shown = static_cast<size_t>(-1);;) {
            const size_t done = finished.load();
            if (tty && done != shown) {
                // With 360 of 1440 runs done, 40 * 360 / 1440 fills 10 places. The divisor is not
                // zero, since there is at least one stage, one skill and one seed by now.
                const int width = 40, filled = static_cast<int>(width * done / runs.size());
                std::cerr << "\r[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] " << done << "/"
                          << runs.size() << " runs" << std::flush;
                shown = done;
            }
            // Tested after drawing and on the same reading, so the bar reaches its full width
            // before the loop ends.
            if (done == runs.size()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // After this no thread touches runs any more, so the summing below can read it without a
        // lock.
        for (std::thread& t : workers) t.join();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (tty) std::cerr << "\n";
        fs::remove_all(work, ec);

        std::vector<Row> rows;
        for (const Stage& s : stages)
            for (int g = 0; g < 2; ++g)
                for (const std::string& k : skills) {
                    Row row;
                    row.stage = s;
                    row.gun = g;
                    row.skill = k;
                    for (const Run& r : runs) {
                        if (r.stage.env != s.env || r.stage.stage != s.stage || r.gun != g || r.skill != k) continue;
                        ++row.runs;
                        // Counted in runs and failed, then skipped, so it adds no time, kill or
                        // loss.
                        if (!r.played) {
                            ++row.failed;
                            continue;
                        }
                        // Taken from the first run of the group that reported a gun.
                        if (row.gun_name.empty()) row.gun_name = r.gun_name;
                        row.wins += r.won;
                        row.kills += r.kills;
                        row.shots += r.shots;
                        row.seconds.push_back(r.seconds);
                        if (!r.won) ++row.losses[r.cause];
                    }
                    rows.push_back(std::move(row));
                }

        std::ofstream csv(fs::path(opt->out) / "balance.csv");
        csv << "stage,gun,skill,runs,wins,median_time_s,shots_per_kill,lost_countdown,lost_death,lost_kill_trigger,"
               "lost_missing_shot_kind,not_played\n";
        std::ofstream md(fs::path(opt->out) / "balance.md");
        md << "# Balance report\n\n" << runs.size() << " runs (" << stages.size() << " stages, 2 guns, " << skills.size()
           << (skills.size() == 1 ? " skill, " : " skills, ") << opt->runs << " seeds) in " << fixed(took, 1) << " s on "
           << jobs << " processes at once.\n\n"
           << "| stage | gun | skill | runs | wins | median time (s) | shots per kill | lost by countdown | death | "
              "kill trigger | missing shot kind |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
        std::vector<std::string> hard;
        for (const Row& r : rows) {
            const std::string gun = std::string(gun_kinds[r.gun]) + " " + (r.gun_name.empty() ? "?" : r.gun_name);
            // Left blank when nothing was killed, which avoids dividing by zero. 9 shots for 4
            // kills give 2.25, misses included.
            const std::string spk = r.kills ? fixed(static_cast<double>(r.shots) / r.kills, 2) : "";
            csv << stage_name(r.stage) << "," << gun << "," << r.skill << "," << r.runs << "," << r.wins << ","
                << fixed(r.median(), 1) << "," << spk;
            md << "| " << stage_name(r.stage) << " | " << gun << " | " << r.skill << " | " << r.runs << " | " << r.wins
               << " | " << fixed(r.median(), 1) << " | " << spk;
            for (const char* c : causes) {
                // find leaves the map alone; a cause that did not occur is written as 0 so the
                // columns stay aligned.
                auto it = r.losses.find(c);
                const int n = it == r.losses.end() ? 0 : it->second;
                csv << "," << n;
                md << " | " << n;
            }
            // Only the CSV has a column for runs that were not played, and it comes last, as in
            // the header.
            csv << "," << r.failed << "\n";
            md << " |\n";
            // Doubling the wins tests for less than half in whole numbers: 4 of 10 is listed, 5 of
            // 10 is not.
            if (r.skill == "average" && r.gun == 0 && r.wins * 2 < r.runs)
                hard.push_back(stage_name(r.stage) + " (won " + std::to_string(r.wins) + " of " + std::to_string(r.runs) + ")");
        }
        md << "\n## Stages an average player cannot win with a starter gun\n\nWon in fewer than half the runs:";
        // Keeps an empty list from being read as good news when the average skill was not among
        // those played.
        if (std::find(skills.begin(), skills.end(), "average") == skills.end()) md << " (the average skill was not played)";
        else if (hard.empty()) md << " none.";
        md << "\n\n";
        for (const std::string& h : hard) md << "- " << h << "\n";
        write_svg(fs::path(opt->out) / "balance.svg", stages, skills, rows);
        // The time a run costs one process is the total time multiplied by the processes and
        // divided by the runs: 360 s with 8 processes and 1440 runs is 2.00 s.
        std::cout << "balance: " << runs.size() << " runs in " << fixed(took, 1) << " s ("
                  << fixed(took * jobs / runs.size(), 2) << " s a run on each of " << jobs << " processes); wrote "
                  << (fs::path(opt->out) / "balance.csv").string() << ", balance.md, balance.svg\n";
        int failed = 0;
        for (const Row& r : rows) failed += r.failed;
        if (failed) std::cerr << "fernhollow balance: " << failed << " runs came to no result\n";
        // Zero needs both text reports in a good state and a result from every run; the state of
        // the SVG does not enter into it.
        exit_code = csv && md ? (failed ? 1 : 0) : 1;
    });
}

}  // namespace fh
