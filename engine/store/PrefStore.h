#pragma once
// The preference store: typed values (32-bit int, 32-bit float, string) under
// case-sensitive keys. Scripts read and write it every frame, so it lives in a hash
// map; changes reach an SQLite file in one transaction on save(), when the oldest
// unflushed write is half a second old (flush_if_due, every frame) and on destruction.
//
// A file that is not one of ours, or is damaged, is moved aside with a log line and a
// fresh store starts at the same path. A location we cannot write keeps the store in
// memory for the session (one log line).
//
// Several games (and the prefs tool) may share one file. Opening, checking or creating it
// and each flush happen under a lock on "PATH.lock", so a game never sees another's file
// half made; a game that has to wait names the one holding the lock (its pid).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fh {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the store's values are 32-bit");

class PrefStore {
public:
    using Clock = std::chrono::steady_clock;

    enum class Type { Int, Float, String };

    struct Entry {
        std::string key;
        Type type = Type::Int;
        int int_value = 0;        // when type is Int
        float float_value = 0.0f; // when type is Float
        std::string string_value; // when type is String
    };

    // How long a write may wait in memory before flush_if_due writes it out.
    static constexpr std::chrono::milliseconds flush_delay{500};

    // "" keeps everything in memory. Otherwise the file is opened or created (with its
    // folder); see above for damaged files and unwritable locations.
    explicit PrefStore(std::string path);
    // The same, with the time source (see set_time_source) in place before the file opens.
    PrefStore(std::string path, std::function<Clock::time_point()> now);
    ~PrefStore();  // flushes
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // $XDG_DATA_HOME/fernhollow/prefs.sqlite3, else ~/.local/share/fernhollow/prefs.sqlite3.
    static std::string default_path();

    // A missing key, or one holding another type, reads as the default.
    int get_int(std::string_view key, int def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view def = "") const;

    // Writing replaces the value and its type.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    void delete_all();

    // All keys, sorted by key (bytewise).
    std::vector<Entry> entries() const;

    // Writes every change since the last flush in one transaction. Returns true when
    // the changes are on disk; false when the store is memory-only or the write failed
    // (the changes stay pending and are tried again).
    bool save();

    // Called every frame: flushes when the oldest unflushed write is flush_delay old.
    void flush_if_due() { flush_if_due(now_()); }
    void flush_if_due(Clock::time_point now);

    // Where the flush deadline and the waits for another game's lock take their time (the
    // steady clock unless set): a test sets a clock it steps by hand. A source that stands
    // still never ends a wait for a lock that stays held.
    void set_time_source(std::function<Clock::time_point()> now) { now_ = std::move(now); }

    // True while changes wait for a flush.
    bool has_unsaved_changes() const { return wipe_pending_ || !dirty_.empty(); }

    // True when the store is backed by a file it can write.
    bool persistent() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    struct Deleted {};  // a deletion waiting for the next flush
    using Value = std::variant<Deleted, int, float, std::string>;
    struct Slot {
        Value value;
        bool dirty = false;  // changed since the last flush; listed in dirty_
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    const Slot* live(std::string_view key) const;
    Map::value_type& node_for(std::string_view key);  // adds the key when missing
    void mark_dirty(Map::value_type& node);

    void open();
    bool lock_file(int wait_ms, std::string& holder);  // false: holder names who has it
    void unlock_file();
    bool open_existing(bool& damaged, std::string& reason);
    bool create_fresh(std::string& error);
    bool prepare_statements();
    void close_db();
    bool move_aside(const std::string& reason);
    bool write_changes(std::string& error);
    void forget_flushed();

    std::string path_;
    Map values_;
    std::vector<Map::value_type*> dirty_;  // nodes of values_; unordered_map nodes stay put
    bool wipe_pending_ = false;            // delete_all since the last flush
    Clock::time_point oldest_unflushed_{};
    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
    bool flush_failed_ = false;  // the last flush failed (logged once)

    int lock_fd_ = -1;  // PATH.lock, open while the store has a path

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* erase_all_ = nullptr;
};

}  // namespace fh
