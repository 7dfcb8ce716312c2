#pragma once
// Replays: a run written as the input that drove it, frame by frame, so that one file
// plays the same hunt again. The file is text:
//
//   fernhollow-replay 1
//   seed 11
//   content 0f3a...            (hash of the content folder's files)
//   store 2                    (the store as the run started, one entry a line)
//   i Cash 500
//   s Name Ann\sLee            (key and value escaped: \\ \s \n)
//   f 0.0166666675 1 9c1d23aa  (a frame: time step, console lines, check of both)
//   click /Canvas/Menupanel/Play
//   end 1                      (the frames written)
//
// A replay file is outside input: every size is checked against a cap, and only the
// console commands a recorder writes are accepted.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace fh {

class PrefStore;

inline constexpr int replay_format_version = 1;

// FNV-1a over every file of the folder (relative path and bytes, in path order).
std::string content_hash(const std::string& dir);

struct ReplayStoreEntry {
    char type = 'i';  // i int, f float, s string
    std::string key;
    std::string value;  // as text
};

struct ReplayFrame {
    float dt = 0;
    std::vector<std::string> lines;
};

struct ReplayFile {
    int version = 0;
    std::uint64_t seed = 1;
    std::string content;
    std::vector<ReplayStoreEntry> store;
    std::vector<ReplayFrame> frames;
};

// Reads a whole file; on refusal `why` says what is wrong and, for a frame, its number.
std::optional<ReplayFile> read_replay(std::istream& in, std::string& why);

// The store's entries as a replay keeps them, and back into a store (emptied first).
std::vector<ReplayStoreEntry> snapshot_store(const PrefStore& store);
void restore_store(PrefStore& store, const std::vector<ReplayStoreEntry>& entries);

// Writes a replay as the run goes: the header at once, a frame at each end_frame.
class ReplayRecorder {
public:
    explicit ReplayRecorder(std::ostream& out) : out_(out) {}
    // The header, once, before the first frame.
    void begin(std::uint64_t seed, const std::string& content, const std::vector<ReplayStoreEntry>& store);
    // A console line of the frame under way.
    void line(std::string text) { lines_.push_back(std::move(text)); }
    void end_frame(float dt);
    void finish();
    long frames() const { return frames_; }

private:
    std::ostream& out_;
    std::vector<std::string> lines_;
    long frames_ = 0;
};

// The console commands a replay may hold.
bool replay_command_allowed(const std::string& line);

}  // namespace fh
