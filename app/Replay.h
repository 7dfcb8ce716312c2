#pragma once
// Replays: a run written as the input that drove it, frame by frame, so that one file
// plays the same hunt again. The file is text:
//
//   fernhollow-replay 2
//   seed 11
//   screen 1280 720            (the window's size; 0 0 for a headless run, absent in version 1)
//   content 0f3a...            (hash of the content folder's files)
//   store 2                    (the store as the run started, one entry a line)
//   i Cash 500
//   s Name Ann\sLee            (key and value escaped: \\ \s \n)
//   f 0.0166666675 1 9c1d23aa  (a frame: time step, console lines, check of both)
//   click /Canvas/Menupanel/Play
//   pointer 640 360 down       (a window's input: keys, axes, touches, pointer, focus, size)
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
class InputState;

inline constexpr int replay_format_version = 2;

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
    int screen_width = 0, screen_height = 0;  // 0: the headless default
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
    void begin(std::uint64_t seed, const std::string& content, const std::vector<ReplayStoreEntry>& store,
               int screen_width = 0, int screen_height = 0);
    bool begun() const { return begun_; }
    // A console line of the frame under way.
    void line(std::string text) { lines_.push_back(std::move(text)); }
    void end_frame(float dt);
    void finish();
    long frames() const { return frames_; }

private:
    std::ostream& out_;
    std::vector<std::string> lines_;
    long frames_ = 0;
    bool begun_ = false;
};

// A frame's sampled device input as console lines, so a replay's scripted input gives the
// same state: pointer first (it takes the pointer from the touches), then keys, axes, touches.
class InputLines {
public:
    void add(const InputState& state, std::vector<std::string>& lines);

private:
    bool first_ = true;
    float pointer_x_ = 0, pointer_y_ = 0;
};

// "screen W H": a window's new size, which the replay sets itself.
bool replay_screen_line(const std::string& line, int& width, int& height);

// The console commands a replay may hold.
bool replay_command_allowed(const std::string& line);

}  // namespace fh
