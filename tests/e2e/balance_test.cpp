// The balance report through the built executable: two stages played at two skills with
// both guns, and the three files it writes agree with each other.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a report the executable failed to
// write shows up as a failed comparison further down, not as an error here.
std::string read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Empty fields between separators are kept, but a separator at the very end adds none: "a,,b,"
// gives "a", "" and "b". So the newline that ends a file does not count as one more line.
std::vector<std::string> split(const std::string& line, char at) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, at);) out.push_back(f);
    return out;
}

TEST(Balance, TwoStagesWriteATableAFileAndAFigureThatAgree) {
    // The process id keeps two runs of this test at the same time out of each other's files. A
    // directory left under the same id is cleared first, so old reports cannot pass for new ones.
    const fs::path dir = fs::temp_directory_path() / ("fh-balance-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    // The output file sits beside the directory, not in it: the shell opens it before the
    // executable starts, when the directory has just been removed.
    const std::string cmd = std::string(FERNHOLLOW_EXE) + " balance --stages Mountain:1,Island:8 --runs 2 --skill novice,expert --jobs 8 --out " +
                            dir.string() + " > " + (dir.string() + ".out") + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << read(dir.string() + ".out");
    // All three reports are held in memory before the files are deleted, so a check that fails
    // below leaves nothing on disk.
    const std::string csv = read(dir / "balance.csv"), md = read(dir / "balance.md"), svg = read(dir / "balance.svg");
    fs::remove(dir.string() + ".out");
    fs::remove_all(dir);

    std::vector<std::string> lines = split(csv, '\n');
    ASSERT_EQ(lines.size(), 1u + 2 * 2 * 2) << csv;  // the header, then stages × guns × skills
    EXPECT_EQ(lines[0].rfind("stage,gun,skill,runs,wins,median_time_s,shots_per_kill,lost_countdown", 0), 0u);
    // Keyed by stage and skill, as in "Mountain 1/novice". The lines of the two guns add into one
    // entry, so each entry ends with 2 + 2 = 4 runs.
    std::map<std::string, std::pair<int, int>> by_stage_skill;  // wins, runs
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = split(lines[i], ',');
        ASSERT_EQ(f.size(), 12u) << lines[i];
        const int runs = std::stoi(f[3]), wins = std::stoi(f[4]);
        EXPECT_EQ(runs, 2) << lines[i];
        int lost = 0;
        // Columns 7 to 10 are the losses by cause and column 11 the unplayed runs, which must be
        // 0.
        for (int c = 7; c <= 11; ++c) lost += std::stoi(f[c]);
        EXPECT_EQ(wins + lost, runs) << "every run is a win, a loss by a cause or unplayed: " << lines[i];
        EXPECT_EQ(std::stoi(f[11]), 0) << "every run came to a result: " << lines[i];
        EXPECT_GT(std::stod(f[5]), 0) << lines[i];
        EXPECT_GE(std::stod(f[6]), 1) << "a kill takes a shot at least: " << lines[i];
        // The table row says the same.
        std::string row = "| " + f[0];
        // Only columns 0 to 10 are looked for in the table; the unplayed count in column 11 is
        // left out.
        for (size_t c = 1; c <= 10; ++c) row += " | " + f[c];
        EXPECT_NE(md.find(row + " |"), std::string::npos) << row << "\n" << md;
        auto& [w, r] = by_stage_skill[f[0] + "/" + f[2]];
        w += wins;
        r += runs;
    }
    EXPECT_NE(md.find("16 runs (2 stages, 2 guns, 2 skills, 2 seeds)"), std::string::npos) << md;
    EXPECT_NE(md.find("(the average skill was not played)"), std::string::npos) << md;

    // The figure: a line per skill through each stage's win rate over both guns.
    for (const char* skill : {"novice", "expert"}) {
        const size_t at = svg.find(std::string("data-skill=\"") + skill + "\"");
        ASSERT_NE(at, std::string::npos) << svg;
        // The 8 steps over the text points=" itself, to the first coordinate. The search starts at
        // the skill's own attribute, so it does not pick up a line drawn earlier.
        const size_t p = svg.find("points=\"", at) + 8;
        const std::vector<std::string> points = split(svg.substr(p, svg.find('"', p) - p), ' ');
        ASSERT_EQ(points.size(), 2u) << svg;
        const char* stages[] = {"Mountain 1", "Island 8"};
        for (int i = 0; i < 2; ++i) {
            const auto [w, r] = by_stage_skill[std::string(stages[i]) + "/" + skill];
            const double y = std::stod(split(points[i], ',')[1]);
            // The y axis runs downwards: no wins is 300, all wins is 40, and 3 wins of 4 give 300
            // - 195 = 105. The factor 260.0 keeps the division in floating point, and the
            // tolerance allows for rounding in the file.
            EXPECT_NEAR(y, 300 - 260.0 * w / r, 0.1) << skill << " " << stages[i];
        }
    }
}

}  // namespace
