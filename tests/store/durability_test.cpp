// A game killed at random moments while it writes the store: the file always opens, is
// never moved aside, holds each flush whole and misses at most the last second.
// Prints "durability: K kills, C corruptions, worst loss L ms" (FH_KILLS sets K; the
// figure also goes to $FH_FIGURES/durability.txt when that is set).

#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "tests/store/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fh {
namespace {

using namespace std::chrono_literals;
using test::StoreFolder;
using Steady = std::chrono::steady_clock;  // one clock for every process on the machine

constexpr int k_keys = 200;  // written together every frame: a flush is one big transaction

long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch()).count();
}

// The game: frames of 1-16 ms, each writing the frame number everywhere and when it was
// written; every 40th frame saves at once, as a scene load does.
[[noreturn]] void play_until_killed(const std::string& path, int round, unsigned seed) {
    std::mt19937 rng(seed);
    PrefStore s(path);
    for (long frame = 1;; ++frame) {
        s.set_int("Round", round);
        s.set_int("Frame", static_cast<int>(frame));
        s.set_string("WrittenAt", std::to_string(now_ms()));
        for (int k = 0; k < k_keys; ++k) s.set_string("Gun" + std::to_string(k), std::to_string(frame));
        if (frame % 40 == 0)
            s.save();
        else
            s.flush_if_due();
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + rng() % 16));
    }
}

class PrefStoreDurability : public StoreFolder {};

TEST_F(PrefStoreDurability, KilledAtRandomTheFileOpensWholeAndLosesAtMostASecond) {
    const char* env = std::getenv("FH_KILLS");
    const int kills = env ? std::max(1, std::atoi(env)) : 40;
    std::mt19937 rng(20261225);
    int corruptions = 0;
    long long worst_loss = 0;
    for (int round = 1; round <= kills; ++round) {
        const long long started = now_ms();
        const pid_t child = fork();
        if (child == 0) play_until_killed(path_, round, rng());
        ASSERT_GT(child, 0);
        // Now and then right away, while the file is opened or made.
        const int delay_ms = round % 5 == 0 ? static_cast<int>(rng() % 20) : static_cast<int>(rng() % 1200);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        kill(child, SIGKILL);
        const long long killed = now_ms();
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        LogCapture log;
        const PrefStore s(path_);
        bool whole = s.persistent() && log.lines().empty() && moved_aside().empty();
        const std::string frame = std::to_string(s.get_int("Frame"));
        for (int k = 0; k < k_keys && whole; ++k)
            whole = s.get_string("Gun" + std::to_string(k), frame) == frame;
        if (!whole) {
            ++corruptions;
            ADD_FAILURE() << "round " << round << ": " << (log.lines().empty() ? "a flush was split" : log.lines()[0]);
        }
        // Lost: everything written since the last write the file holds (since the start
        // of the round when it holds nothing of it).
        const long long kept_at =
            s.get_int("Round") == round ? std::atoll(s.get_string("WrittenAt").c_str()) : started;
        worst_loss = std::max(worst_loss, killed - kept_at);
    }
    const std::string figure = "durability: " + std::to_string(kills) + " kills, " + std::to_string(corruptions) +
                               " corruptions, worst loss " + std::to_string(worst_loss) + " ms";
    std::cout << figure << std::endl;
    RecordProperty("figure", figure);
    if (const char* dir = std::getenv("FH_FIGURES")) std::ofstream(std::string(dir) + "/durability.txt") << figure << "\n";
    EXPECT_EQ(corruptions, 0);
    EXPECT_LE(worst_loss, 1000);
}

}  // namespace
}  // namespace fh
