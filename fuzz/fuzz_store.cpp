// The store file as found on disk: whatever its bytes, the store opens (or moves it
// aside), reads, takes a write and saves it, without crashing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

namespace {

namespace fs = std::filesystem;
fs::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where there is such a folder: SQLite syncs the file on every close.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("fh-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove(e.path(), ec);
    const std::string path = (folder / "prefs.sqlite3").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fh::LogCapture quiet;
    fh::PrefStore store(path);
    for (const auto& e : store.entries()) {
        store.has_key(e.key);
        store.get_string(e.key);
    }
    store.set_int("Cash", 500);
    store.set_string("Animal", "Rhino");
    store.save();
    return 0;
}
