/*
 * Writes and reads recorded runs as text: a header with the version, seed, content hash, screen
 * size and starting preferences, then the frames, then an end line with their count.
 * InputLines::add turns a frame's input state into command lines; ReplayRecorder wants begin once,
 * end_frame after each frame and finish last. read_replay takes the same sequence apart, returning
 * a whole file or nothing with the reason in why. Both sides share float_text, frame_check and the
 * escaping rules, so a change to any of these changes the format.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "app/Console.h"
#include "engine/input/InputState.h"
#include "engine/store/PrefStore.h"

namespace fh {

namespace {

// Caps on what a file may ask for: a long hunt at 60 frames a second is far below them.
constexpr size_t max_line = 4096;
// A frame that announces more lines than this is refused before any of them is read, so a damaged
// count cannot make the reader collect without end.
constexpr size_t max_lines_per_frame = 256;
constexpr size_t max_store_entries = 100000;
// At 60 frames a second this is about 46 hours.
constexpr size_t max_frames = 10'000'000;

// FNV-1a over the text, carrying h on from the call before. The '\n' mixed in at the end marks
// where a string stops: without it the lines "ab", "c" and "a", "bc" would give the same sum.
std::uint32_t fnv32(std::uint32_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return (h ^ '\n') * 16777619u;
}

std::string float_text(float v) {
    char buf[32];
    // Nine significant digits bring back exactly the same 32-bit float: 1.0f / 60 is written as
    // 0.0166666675.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Takes the time step as text, not as a number, so the reader must pass the word just as it stands
// in the file.
std::uint32_t frame_check(const std::string& dt, const std::vector<std::string>& lines) {
    std::uint32_t h = fnv32(2166136261u, dt);
    for (const std::string& l : lines) h = fnv32(h, l);
    return h;
}

// A store entry is "TYPE KEY VALUE" on one line, so blanks and line ends within a field have to
// go: "my key" becomes "my\skey". The backslash is doubled to keep the way back unique.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == ' ') out += "\\s";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// Undoes escape. False on an escape that escape never writes; out then holds only the part read so
// far.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none and
        // is refused before s[i] is read.
        if (++i == s.size()) return false;
        if (s[i] == '\\') out += '\\';
        else if (s[i] == 's') out += ' ';
        else if (s[i] == 'n') out += '\n';
        else return false;
    }
    return true;
}

// One line of at most max_line bytes; false at the end of the input or on a longer one.
bool read_line(std::istream& in, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    // An int, so that the byte 255 is not taken for the end of the input.
    int c;
    while ((c = in.get()) != EOF) {
        if (c == '\n') return true;
        // Tested before the byte is added: a line of exactly 4096 bytes passes, and the next byte
        // makes it too long.
        if (line.size() >= max_line) {
            too_long = true;
            return false;
        }
        line += static_cast<char>(c);
    }
    return false;  // a last line without its end is a cut file
}

bool parse_u64(const std::string& s, std::uint64_t& v) {
    // 20 digits is the length of the largest 64-bit value, 18446744073709551615. Insisting on
    // digits keeps out signs and blanks, which strtoull would accept: it would turn "-1" into that
    // largest value.
    if (s.empty() || s.size() > 20 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // strtoull sets errno only on overflow and never clears it, so an old error would otherwise be
    // taken for one of this number.
    errno = 0;
    v = std::strtoull(s.c_str(), nullptr, 10);
    return errno == 0;
}

// "WORD REST": the word and what follows the first blank.
bool split_head(const std::string& line, const std::string& word, std::string& rest) {
    // With the word "seed", "seed 1" gives "1" and "seeds 1" is refused for lack of a blank after
    // the word. "seed " passes with an empty rest, so callers still have to check what they get.
    if (line.size() <= word.size() || line.compare(0, word.size(), word) != 0 || line[word.size()] != ' ') return false;
    rest = line.substr(word.size() + 1);
    return true;
}

}  // namespace

// Hashes relative names and file bytes with 64-bit FNV-1a, so the result does not depend on where
// the folder lies, but renaming, adding or changing a file alters the input to it.
std::string content_hash(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // An error of the walk itself ends it, and the hash then covers the files found up to there; a
    // missing folder gives the hash of no files.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
    // Directory order is unspecified and may differ between machines, so the names are sorted
    // before hashing.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
    for (const std::string& f : files) {
        for (char c : f) mix(static_cast<unsigned char>(c));
        // The zero separates name from contents, and the one after the loop separates files;
        // otherwise a byte could move from one to the other unnoticed.
        mix(0);
        std::ifstream in(fs::path(dir) / f, std::ios::binary);
        char buf[65536];
        // The last block is usually a short one, for which read fails but gcount is above zero. A
        // file of 70000 bytes gives 65536, then a failed read with 4464 that still have to be
        // mixed in.
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            for (std::streamsize i = 0; i < in.gcount(); ++i) mix(static_cast<unsigned char>(buf[i]));
            if (!in) break;
        }
        mix(0);
    }
    char out[24];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// Turns each entry into a type letter and a text. The values are not escaped here;
// ReplayRecorder::begin does that when it writes them.
std::vector<ReplayStoreEntry> snapshot_store(const PrefStore& store) {
    std::vector<ReplayStoreEntry> out;
    for (const PrefStore::Entry& e : store.entries()) {
        ReplayStoreEntry r;
        r.key = e.key;
        switch (e.type) {
            case PrefStore::Type::Int:
                r.type = 'i';
                r.value = std::to_string(e.int_value);
                break;
            case PrefStore::Type::Float:
                r.type = 'f';
                r.value = float_text(e.float_value);
                break;
            default:
                r.type = 's';
                r.value = e.string_value;
                break;
        }
        out.push_back(std::move(r));
    }
    return out;
}

void restore_store(PrefStore& store, const std::vector<ReplayStoreEntry>& entries) {
    // Emptied first, so no key from before survives beside the recorded ones. The values are
    // expected in the form snapshot_store gives them, and the store is not saved here.
    store.delete_all();
    for (const ReplayStoreEntry& e : entries) {
        if (e.type == 'i') store.set_int(e.key, static_cast<int>(std::strtol(e.value.c_str(), nullptr, 10)));
        else if (e.type == 'f') store.set_float(e.key, std::strtof(e.value.c_str(), nullptr));
        else store.set_string(e.key, e.value);
    }
}

bool replay_screen_line(const std::string& line, int& width, int& height) {
    // Expects "screen WIDTH HEIGHT", each from 1 to 16384. The range is tested on the 64-bit
    // numbers, before they are narrowed to int, and width and height are written only on success.
    const std::vector<std::string> w = split_words(line);
    std::uint64_t x = 0, y = 0;
    if (w.size() != 3 || w[0] != "screen" || !parse_u64(w[1], x) || !parse_u64(w[2], y) || x < 1 || y < 1 ||
        x > 16384 || y > 16384)
        return false;
    width = static_cast<int>(x);
    height = static_cast<int>(y);
    return true;
}

// A list of what may be played back: a line whose first word is not named here is refused. It
// looks at the word count and the fixed words, not at whether coordinates are numbers, except for
// screen.
bool replay_command_allowed(const std::string& line) {
    const std::vector<std::string> w = split_words(line);
    if (w.empty()) return false;
    const std::string& c = w[0];
    const std::string& last = w.back();
    if (c == "click") return w.size() == 2;
    if (c == "look") return w.size() == 3;
    if (c == "axis") return w.size() >= 3;
    if (c == "fire") return w.size() == 1;
    // Tests the last word, not the third, so a key name of several words passes too.
    if (c == "key") return w.size() >= 3 && (last == "down" || last == "up");
    if (c == "touch") return w.size() == 5 && (w[3] == "begin" || w[3] == "move" || w[3] == "end");
    if (c == "pointer") return w.size() == 4 && (last == "down" || last == "up" || last == "move");
    if (c == "focus-lost") return w.size() == 1;
    if (c == "ads") return w.size() == 2 && w[1] == "close";
    int width = 0, height = 0;
    if (c == "screen") return replay_screen_line(line, width, height);
    return false;
}

// Appends lines for what changed in this frame, with the pointer first, then keys, axes and
// touches. It keeps the last pointer position between calls, so it must see every frame in order.
void InputLines::add(const InputState& state, std::vector<std::string>& lines) {
    auto at = [](Vec2 p) { return float_text(p.x) + " " + float_text(p.y); };
    const Vec2 pointer = state.pointer_position();
    // The press is written where it happened, with a move after it if the pointer has gone on
    // since: pressed at 10 20 and now at 15 20 gives "pointer 10 20 down" and "pointer 15 20
    // move".
    if (state.pointer_pressed() && !state.pointer_downs().empty()) {
        lines.push_back("pointer " + at(state.pointer_downs().front()) + " down");
        if (state.pointer_downs().front() != pointer) lines.push_back("pointer " + at(pointer) + " move");
    } else if (state.pointer_released()) {
        // The up line carries the position, so a release needs no move line of its own.
        lines.push_back("pointer " + at(pointer) + " up");
    } else if (first_ || pointer.x != pointer_x_ || pointer.y != pointer_y_) {
        lines.push_back("pointer " + at(pointer) + " move");  // the first frame's too: it owns the pointer
    }
    // Updated whichever branch ran, so that a position already written by a down or up is not
    // repeated as a move in the next frame.
    first_ = false;
    pointer_x_ = pointer.x;
    pointer_y_ = pointer.y;
    for (int i = 0; i < key_count; ++i) {
        const Key k = static_cast<Key>(i);
        // Only the changes are written; a key that is merely held gives no line.
        if (state.key_pressed(k)) lines.push_back("key " + std::string(key_name(k)) + " down");
        else if (state.key_released(k)) lines.push_back("key " + std::string(key_name(k)) + " up");
    }
    for (int i = 0; i < axis_count; ++i) {
        const Axis a = static_cast<Axis>(i);
        if (state.axis_changed(a)) lines.push_back("axis " + std::string(axis_name(a)) + " " + float_text(state.axis(a)));
    }
    for (const Touch& t : state.touches()) {
        const char* phase = t.phase == TouchPhase::began   ? "begin"
                            : t.phase == TouchPhase::ended ? "end"
                            : t.phase == TouchPhase::moved ? "move"
                                                           : nullptr;
        // A touch in another phase has no phase word and is left out. The id at the end tells
        // fingers apart.
        if (phase) lines.push_back("touch " + at(t.position) + " " + phase + " " + std::to_string(t.id));
    }
}

// Writes the header in the very order in which read_replay asks for it; another line or order
// needs a new format version and a branch for it there.
void ReplayRecorder::begin(std::uint64_t seed, const std::string& content, const std::vector<ReplayStoreEntry>& store,
                           int screen_width, int screen_height) {
    begun_ = true;
    out_ << "fernhollow-replay " << replay_format_version << "\nseed " << seed << "\ncontent " << content << "\nscreen "
         << screen_width << ' ' << screen_height << "\nstore " << store.size() << '\n';
    for (const ReplayStoreEntry& e : store) out_ << e.type << ' ' << escape(e.key) << ' ' << escape(e.value) << '\n';
}

// The count and the check stand before the lines they describe, which is why the lines are
// gathered in lines_ and written only when the frame is over. A frame without input still gets its
// "f" line, since its time step counts.
void ReplayRecorder::end_frame(float dt) {
    const std::string step = float_text(dt);
    char check[16];
    std::snprintf(check, sizeof check, "%08x", frame_check(step, lines_));
    out_ << "f " << step << ' ' << lines_.size() << ' ' << check << '\n';
    for (const std::string& l : lines_) out_ << l << '\n';
    lines_.clear();
    ++frames_;
}

// Without the end line read_replay takes the file for one that was cut off. The flush brings
// pending write errors to light, so the caller can test the stream afterwards.
void ReplayRecorder::finish() {
    out_ << "end " << frames_ << '\n';
    out_.flush();
}

std::optional<ReplayFile> read_replay(std::istream& in, std::string& why) {
    ReplayFile file;
    std::string line, rest;
    bool too_long = false;
    // Reads the next line and demands that it begin with the given word, so the header's order is
    // fixed.
    auto header = [&](const std::string& word, std::string& value) {
        if (!read_line(in, line, too_long) || !split_head(line, word, value)) {
            why = "not a replay file: no \"" + word + "\" line where the header has it";
            return false;
        }
        return true;
    };
    if (!header("fernhollow-replay", rest)) return std::nullopt;
    std::uint64_t n = 0;
    if (!parse_u64(rest, n)) {
        why = "not a replay file: its format version \"" + rest + "\" is no number";
        return std::nullopt;
    }
    // Compared as 64-bit numbers before the cast, so a huge version cannot wrap into a valid one.
    if (n < 1 || n > static_cast<std::uint64_t>(replay_format_version)) {
        why = "the replay is of format version " + rest + "; this game plays versions 1 to " +
              std::to_string(replay_format_version);
        return std::nullopt;
    }
    file.version = static_cast<int>(n);
    if (!header("seed", rest)) return std::nullopt;
    if (!parse_u64(rest, file.seed)) {
        why = "damaged replay: the seed \"" + rest + "\" is no number";
        return std::nullopt;
    }
    // The hash is only handed on in the result; it is not compared with any content here.
    if (!header("content", file.content)) return std::nullopt;
    // Version 1 has no screen line, and its screen fields keep their initial values.
    if (file.version >= 2) {
        if (!header("screen", rest)) return std::nullopt;
        // "0 0" is accepted as a recording without a screen size and leaves the fields alone;
        // replay_screen_line would refuse it, as it wants at least 1.
        if (rest != "0 0" && !replay_screen_line("screen " + rest, file.screen_width, file.screen_height)) {
            why = "damaged replay: the screen size \"" + rest + "\" is no WIDTH HEIGHT in pixels";
            return std::nullopt;
        }
    }
    if (!header("store", rest)) return std::nullopt;
    if (!parse_u64(rest, n) || n > max_store_entries) {
        why = "damaged replay: the store's size \"" + rest + "\" is no number up to " + std::to_string(max_store_entries);
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < n; ++i) {
        ReplayStoreEntry e;
        const size_t a = line.npos;
        // The shortest entry has four characters: a type letter, a blank, a key of one character
        // and the blank before an empty value.
        if (!read_line(in, line, too_long) || line.size() < 4 || (line[0] != 'i' && line[0] != 'f' && line[0] != 's') ||
            line[1] != ' ') {
            why = "damaged replay: store entry " + std::to_string(i + 1) + " of " + std::to_string(n) + " is cut or unreadable";
            return std::nullopt;
        }
        // Searching from index 2 skips the blank after the type. Blanks inside the key are
        // escaped, so the first one found ends it.
        const size_t blank = line.find(' ', 2);
        std::string key, value;
        if (blank == a || !unescape(line.substr(2, blank - 2), key) || !unescape(line.substr(blank + 1), value) ||
            key.empty()) {
            why = "damaged replay: store entry " + std::to_string(i + 1) + " is unreadable";
            return std::nullopt;
        }
        e.type = line[0];
        e.key = std::move(key);
        e.value = std::move(value);
        file.store.push_back(std::move(e));
    }
    // Frames until "end": each checked, so a damaged one is named by its number.
    for (;;) {
        const size_t frame = file.frames.size() + 1;
        const std::string at = "frame " + std::to_string(frame);
        if (!read_line(in, line, too_long)) {
            why = too_long ? "damaged replay: an over-long line at " + at
                           : "the replay is cut off: it stops at " + at + " with no end line";
            return std::nullopt;
        }
        // Looked for before anything else, so a file of exactly max_frames frames can still end.
        // Reading stops here, and what follows the end line is not looked at.
        if (split_head(line, "end", rest)) {
            std::uint64_t count = 0;
            // The count reveals whole frames that were lost or doubled, which the check within
            // each frame cannot show.
            if (!parse_u64(rest, count) || count != file.frames.size()) {
                why = "damaged replay: its end line counts " + rest + " frames, the file holds " +
                      std::to_string(file.frames.size());
                return std::nullopt;
            }
            return file;
        }
        if (file.frames.size() >= max_frames) {
            why = "the replay holds more than " + std::to_string(max_frames) + " frames";
            return std::nullopt;
        }
        // "f DT N CHECK"
        const std::vector<std::string> w = split_words(line);
        std::uint64_t lines = 0;
        char* end = nullptr;
        ReplayFrame f;
        if (w.size() != 4 || w[0] != "f" || !parse_u64(w[2], lines) || lines > max_lines_per_frame ||
            w[3].size() != 8) {
            why = "damaged replay: " + at + " is unreadable";
            return std::nullopt;
        }
        f.dt = std::strtof(w[1].c_str(), &end);
        // The number must fill the whole word. The range is written as a negated "inside" test so
        // that NaN, for which every comparison is false, is refused as well.
        if (end != w[1].c_str() + w[1].size() || !(f.dt >= 0.001f && f.dt <= 0.1f)) {
            why = "damaged replay: " + at + " has the time step \"" + w[1] + "\" (0.001 to 0.1 s)";
            return std::nullopt;
        }
        for (std::uint64_t i = 0; i < lines; ++i) {
            if (!read_line(in, line, too_long)) {
                why = too_long ? "damaged replay: an over-long line at " + at
                               : "the replay is cut off: it stops at " + at;
                return std::nullopt;
            }
            f.lines.push_back(line);
        }
        char check[16];
        // Recomputed from the words as read and compared as text, so the check has to be eight
        // lowercase hex digits with leading zeros, as end_frame writes it.
        std::snprintf(check, sizeof check, "%08x", frame_check(w[1], f.lines));
        if (w[3] != check) {
            why = "damaged replay: " + at + " fails its check";
            return std::nullopt;
        }
        // Comes after the check, so a damaged line is reported as damage and this message is left
        // for a line that is intact but not allowed.
        for (const std::string& l : f.lines)
            if (!replay_command_allowed(l)) {
                why = "damaged replay: " + at + " holds \"" + l + "\", no input a recording writes";
                return std::nullopt;
            }
        file.frames.push_back(std::move(f));
    }
}

}  // namespace fh
