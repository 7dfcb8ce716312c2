// The autoplay bot's skills through the built executable: a person's aim loses more
// often than an expert's on the hardest stage, and it turns only through the look axes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct BotSkill : testing::Test {
    BotSkill() {
        dir = fs::temp_directory_path() / ("fh-skill-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~BotSkill() override { fs::remove_all(dir); }
    static std::string read(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(BotSkill, TheNoviceLosesMoreThanTheExpertOnTheHardestStage) {
    // Island stage 8, from a fresh store, the same seeds for both; the runs side by side.
    const std::string exe = FERNHOLLOW_EXE;
    const int seeds = 4;
    std::string script;
    for (const char* skill : {"novice", "expert"})
        for (int seed = 1; seed <= seeds; ++seed) {
            const std::string name = (dir / (std::string(skill) + std::to_string(seed))).string();
            script += "(" + exe + " prefs --prefs " + name + ".sqlite3 set-int IslandEnvLevel 8 >/dev/null && " + exe +
                      " play --headless --autoplay --env Island --hunts 1 --seed " + std::to_string(seed) +
                      " --skill " + skill + " --prefs " + name + ".sqlite3 --record " + name + ".replay > " + name +
                      ".txt 2>/dev/null) &\n";
        }
    script += "wait\n";
    ASSERT_EQ(std::system(script.c_str()), 0);
    int lost[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        for (int seed = 1; seed <= seeds; ++seed) {
            const std::string name = std::string(k == 0 ? "novice" : "expert") + std::to_string(seed);
            const std::string t = read(dir / (name + ".txt"));
            ASSERT_NE(t.find("hunt 1: Island stage 8"), std::string::npos) << name << ":\n" << t;
            ASSERT_NE(t.find("  result: "), std::string::npos) << name << ":\n" << t;
            if (t.find("  result: lost") != std::string::npos) ++lost[k];
            // The view turns by the look axes only: no look is set outright.
            const std::string r = read(dir / (name + ".replay"));
            EXPECT_NE(r.find("\naxis Mouse X "), std::string::npos) << name;
            EXPECT_EQ(r.find("\nlook "), std::string::npos) << name;
        }
    EXPECT_GT(lost[0], lost[1]) << "novice lost " << lost[0] << ", expert " << lost[1] << " of " << seeds;
}

}  // namespace
