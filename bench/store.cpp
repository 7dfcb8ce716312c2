// Preference store: the per-frame cost of reads and writes, and of one flush.

#include "engine/store/PrefStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A store file in its own temporary folder, removed afterwards.
struct TempStore {
    // mkdtemp fills in the six X in place, so it needs a writable string and gives each run its
    // own folder. A constructor cannot return a failure, hence the abort.
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "fh-bench-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    // The error_code form keeps a failed removal from throwing out of a destructor. Benchmarks
    // declare the folder before the store, so the store closes first.
    ~TempStore() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path() const { return (dir / "prefs.sqlite3").string(); }
    fs::path dir;
};

// Keys as scripts build them, e.g. "UpgradeDamageValue7".
std::vector<std::string> game_like_keys(int n) {
    const char* prefixes[] = {"LockedGun", "GunUpgradePrice", "UpgradeDamageValue", "UpgradeRangeValue", "Cash"};
    std::vector<std::string> keys;
    // The number makes the keys distinct: 7 takes prefix 7 % 5 = 2 and gives
    // "UpgradeDamageValue7".
    for (int i = 0; i < n; ++i) keys.push_back(prefixes[i % 5] + std::to_string(i));
    return keys;
}

void BM_IntWrite(benchmark::State& state) {
    TempStore dir;
    fh::PrefStore store(dir.path());
    const auto keys = game_like_keys(64);
    // Written once beforehand, so the loop updates existing keys and does not add new ones.
    for (const auto& k : keys) store.set_int(k, 0);
    int i = 0;
    for (auto _ : state) {
        // The mask walks the 64 keys in a ring: i = 64 returns to key 0, now with the value 64.
        store.set_int(keys[i & 63], i);
        ++i;
    }
}
BENCHMARK(BM_IntWrite);

void BM_IntRead(benchmark::State& state) {
    TempStore dir;
    fh::PrefStore store(dir.path());
    const auto keys = game_like_keys(64);
    for (int k = 0; k < 64; ++k) store.set_int(keys[k], k);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.get_int(keys[i & 63]));
        ++i;
    }
}
BENCHMARK(BM_IntRead);

void BM_StringWrite(benchmark::State& state) {
    TempStore dir;
    fh::PrefStore store(dir.path());
    const std::string values[] = {"12/22/2026 23:15:00", "12/22/2026 23:15:01"};
    int i = 0;
    for (auto _ : state) {
        // Two texts alternate, so each write differs from the one before it.
        store.set_string("Time", values[i & 1]);
        ++i;
    }
}
BENCHMARK(BM_StringWrite);

void BM_Save500ChangedKeys(benchmark::State& state) {
    TempStore dir;
    fh::PrefStore store(dir.path());
    const auto keys = game_like_keys(500);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int k = 0; k < 500; ++k) {
            // Per round 166 keys get texts and 334 get integers; the round number in the value
            // makes each one change.
            if (k % 3 == 2)
                store.set_string(keys[k], "value " + std::to_string(round));
            else
                store.set_int(keys[k], round * 1000 + k);
        }
        state.ResumeTiming();
        if (!store.save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save500ChangedKeys)->Unit(benchmark::kMillisecond);

}  // namespace
