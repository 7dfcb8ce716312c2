/*
 * Keeps typed preferences in memory and mirrors them to an SQLite file. Reads and writes touch
 * just the map values_; changed entries are listed in dirty_, and a deleted one stays as a Deleted
 * marker until a flush has removed its row. save() locks the ".lock" file beside the database,
 * writes a pending wipe and then dirty_ in one transaction, and clears that bookkeeping on
 * success. Opening loads the rows, sets up a new file or moves an unusable one aside; when none of
 * this gives a writable database, db_ ends up null and the store works from memory alone.
 */
#include "engine/store/PrefStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fh {

namespace fs = std::filesystem;

namespace {

// Marks a file as ours ("FHpf"); a database without it belongs to someone else.
constexpr int k_application_id = 0x46487066;
// Written by create_fresh(); open_existing() recognizes the table by its column names.
constexpr int k_file_layout = 1;  // PRAGMA user_version of the table below
// How long a flush waits for another process (the prefs tool) to finish writing; a
// frame can stall this long at worst, and a failed flush is tried again later.
constexpr int k_busy_wait_ms = 250;
// How long opening waits for another game that is opening or writing the same file; it
// happens once, before the first frame.
constexpr int k_open_wait_ms = 10000;
// A wait longer than this is worth a log line naming who we wait for.
constexpr int k_wait_noted_ms = 200;

constexpr const char* k_create_table =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL, "  // 0 int, 1 float, 2 string
    "value"                    // no affinity: values stay as bound
    ") WITHOUT ROWID";

// These numbers are stored in the type column, so renumbering them would make existing files read
// wrongly.
enum : int { k_file_int = 0, k_file_float = 1, k_file_string = 2 };

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. Damage leads to the file being moved aside; other errors, such
// as a busy database, leave it where it is.
bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that yields one row and keeps its first column as an integer or text.
int query_one(sqlite3* db, const char* sql, long long* as_int, std::string* as_text) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (as_int) *as_int = sqlite3_column_int64(stmt, 0);
            if (as_text) {
                // The text is fetched before its byte count, because fetching it may convert the
                // value and change the length. A NULL column becomes an empty string.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                as_text->assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            }
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // No row at all is not an error: the caller gets 0 or an empty text.
            rc = SQLITE_OK;
            if (as_int) *as_int = 0;
            if (as_text) as_text->clear();
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Local time such as 20260314-150926. Two calls within one second give the same stamp, which is
// why move_aside() can add a number.
std::string local_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int rename_no_replace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two codes mean the exclusive rename is not supported; any other error is a real
    // failure and goes to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot rename exclusively; check first instead.
    std::error_code ec;
    // The same code renameat2 gives for a taken name, so the loop in move_aside() tries the next
    // name either way.
    if (fs::exists(to, ec)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Comparing with == would call NaN different from itself and mark it changed on each write; it
// would also miss a change from 0.0 to -0.0. Comparing the bits settles both.
bool same_bits(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace

PrefStore::PrefStore(std::string path) : PrefStore(std::move(path), [] { return Clock::now(); }) {}

// The clock passed in times both the flush delay and the waits for the lock. Times given to
// flush_if_due() must come from the same clock.
PrefStore::PrefStore(std::string path, std::function<Clock::time_point()> now)
    : path_(std::move(path)), now_(std::move(now)) {
    open();
    // open() returns from many places with the lock still held, so it is released here once for
    // all of them. The descriptor stays open for later saves.
    unlock_file();
}

PrefStore::~PrefStore() {
    // The last flush needs the database and the lock descriptor, so both are closed after it.
    save();
    close_db();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

// The order is XDG_DATA_HOME, then HOME, then the user database. An empty result means no home was
// found, and open() then keeps preferences in memory.
std::string PrefStore::default_path() {
    // Relative XDG paths are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/fernhollow/prefs.sqlite3";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
        home = env;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    if (home.empty()) return "";
    return home + "/.local/share/fernhollow/prefs.sqlite3";
}

// ---- reads and writes (memory only) ----

const PrefStore::Slot* PrefStore::live(std::string_view key) const {
    const auto it = values_.find(key);
    // A Deleted marker still sits in the map until its row is gone from the file, but to readers
    // the key is absent.
    if (it == values_.end() || std::holds_alternative<Deleted>(it->second.value)) return nullptr;
    return &it->second;
}

// The flag keeps an entry from being listed twice, however often it changes before a flush. dirty_
// holds pointers into values_, so a listed entry must not be erased from the map while it is still
// in the list.
void PrefStore::mark_dirty(Map::value_type& node) {
    if (node.second.dirty) return;
    // Asked before the entry is listed, so the time is taken at the first unsaved change. Later
    // changes do not move it, and steady writing cannot put the flush off.
    if (!has_unsaved_changes()) oldest_unflushed_ = now_();
    node.second.dirty = true;
    dirty_.push_back(&node);
}

PrefStore::Map::value_type& PrefStore::node_for(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Slot{}).first;
    return *it;
}

// The stored type must match: a key holding the float 1.5 yields def here, without conversion. The
// other getters follow the same rule.
int PrefStore::get_int(std::string_view key, int def) const {
    if (const Slot* s = live(key))
        if (const int* v = std::get_if<int>(&s->value)) return *v;
    return def;
}

float PrefStore::get_float(std::string_view key, float def) const {
    if (const Slot* s = live(key))
        if (const float* v = std::get_if<float>(&s->value)) return *v;
    return def;
}

std::string PrefStore::get_string(std::string_view key, std::string_view def) const {
    if (const Slot* s = live(key))
        if (const std::string* v = std::get_if<std::string>(&s->value)) return *v;
    return std::string(def);
}

bool PrefStore::has_key(std::string_view key) const { return live(key) != nullptr; }

// Scripts write the same value every frame; an unchanged value is not a change.
void PrefStore::set_int(std::string_view key, int value) {
    auto& node = node_for(key);
    if (const int* v = std::get_if<int>(&node.second.value); v && *v == value) return;
    node.second.value = value;
    mark_dirty(node);
}

void PrefStore::set_float(std::string_view key, float value) {
    auto& node = node_for(key);
    if (const float* v = std::get_if<float>(&node.second.value); v && same_bits(*v, value)) return;
    node.second.value = value;
    mark_dirty(node);
}

void PrefStore::set_string(std::string_view key, std::string_view value) {
    auto& node = node_for(key);
    if (std::string* v = std::get_if<std::string>(&node.second.value)) {
        if (*v == value) return;
        v->assign(value);  // keeps the buffer
    } else {
        node.second.value.emplace<std::string>(value);
    }
    mark_dirty(node);
}

void PrefStore::delete_key(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end() || std::holds_alternative<Deleted>(it->second.value)) return;
    // The entry becomes a marker instead of being erased, so that write_changes() still has the
    // key whose row it must delete.
    it->second.value = Deleted{};
    mark_dirty(*it);
}

void PrefStore::delete_all() {
    if (!has_unsaved_changes()) oldest_unflushed_ = now_();
    values_.clear();
    // dirty_ points into values_, so both are emptied together. Values set after this are listed
    // anew and written after the wipe.
    dirty_.clear();
    wipe_pending_ = true;
}

// Returns copies sorted by key, so the result stays valid when the store changes. Markers are left
// out.
std::vector<PrefStore::Entry> PrefStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, slot] : values_) {
        Entry e;
        if (const int* i = std::get_if<int>(&slot.value)) {
            e.type = Type::Int;
            e.int_value = *i;
        } else if (const float* f = std::get_if<float>(&slot.value)) {
            e.type = Type::Float;
            e.float_value = *f;
        } else if (const std::string* s = std::get_if<std::string>(&slot.value)) {
            e.type = Type::String;
            e.string_value = *s;
        } else {
            continue;  // deleted, waiting for the flush
        }
        e.key = key;
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

// ---- flushing ----

bool PrefStore::save() {
    if (!has_unsaved_changes()) return db_ != nullptr;
    if (!db_) {
        // Drops the markers and the dirty list, which would otherwise grow for the whole session;
        // the live values stay readable.
        forget_flushed();  // nowhere to write; keep memory tidy
        return false;
    }
    std::string error;
    std::string holder;
    const bool written = lock_file(k_busy_wait_ms, holder) && write_changes(error);
    unlock_file();
    // lock_file() fills holder just when it gives up, and write_changes() has not run then, so
    // error is still empty.
    if (!holder.empty()) error = "held by " + holder;
    if (written) {
        forget_flushed();
        if (flush_failed_) {
            log_line("prefs: saving to " + path_ + " works again");
            flush_failed_ = false;
        }
        return true;
    }
    // One line for a run of failures; the flag is cleared by the next save that works.
    if (!flush_failed_) {
        log_line("prefs: cannot save to " + path_ + " (" + error +
                 "); changes stay in memory and are tried again");
        flush_failed_ = true;
    }
    oldest_unflushed_ = now_();  // try again after another delay, not every frame
    return false;
}

void PrefStore::flush_if_due(Clock::time_point now) {
    if (!has_unsaved_changes()) return;
    if (now - oldest_unflushed_ >= flush_delay) save();
}

// The caller has opened the database and asked for the file lock. On false nothing of this batch
// is committed, and the memory state is untouched for a retry.
bool PrefStore::write_changes(std::string& error) {
    auto step = [](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        // Reset even after a failed step, since a statement still in progress cannot be bound
        // again. Clearing the bindings drops the pointers bound with SQLITE_STATIC, which are
        // valid just while the map entry is unchanged.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    auto bind_key = [](sqlite3_stmt* stmt, const std::string& key) {
        return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    };

    // BEGIN IMMEDIATE takes the write lock at once, so a busy database shows up here, before any
    // row is touched.
    if (!step(begin_)) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = true;
    // The wipe goes first: after delete_all() and then set_int("a", 1), the table ends up with the
    // one row "a". In the other order that row would be lost.
    if (wipe_pending_) ok = step(erase_all_);
    for (std::size_t i = 0; ok && i < dirty_.size(); ++i) {
        const auto& [key, slot] = *dirty_[i];
        if (std::holds_alternative<Deleted>(slot.value)) {
            ok = bind_key(erase_, key) && step(erase_);
            continue;
        }
        ok = bind_key(upsert_, key);
        if (const int* v = std::get_if<int>(&slot.value)) {
            ok = ok && sqlite3_bind_int(upsert_, 2, k_file_int) == SQLITE_OK &&
                 sqlite3_bind_int(upsert_, 3, *v) == SQLITE_OK;
        } else if (const float* f = std::get_if<float>(&slot.value)) {
            // SQLite keeps no NaN; a NULL float reads back as NaN.
            ok = ok && sqlite3_bind_int(upsert_, 2, k_file_float) == SQLITE_OK &&
                 (std::isnan(*f) ? sqlite3_bind_null(upsert_, 3)
                                 : sqlite3_bind_double(upsert_, 3, static_cast<double>(*f))) == SQLITE_OK;
        } else if (const std::string* s = std::get_if<std::string>(&slot.value)) {
            ok = ok && sqlite3_bind_int(upsert_, 2, k_file_string) == SQLITE_OK &&
                 sqlite3_bind_text64(upsert_, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
        }
        // When a bind failed the statement is not run, so step() cannot clear the pointers bound
        // so far and it is done here.
        if (ok)
            ok = step(upsert_);
        else
            sqlite3_clear_bindings(upsert_);
    }
    if (ok && step(commit_)) return true;
    error = sqlite3_errmsg(db_);  // before the rollback replaces it
    // Some errors, such as a full disk, make SQLite roll back by itself. Autocommit is then on
    // again, and a second rollback would be an error.
    if (!sqlite3_get_autocommit(db_)) step(rollback_);
    return false;
}

void PrefStore::forget_flushed() {
    for (Map::value_type* node : dirty_) {
        node->second.dirty = false;
        // The row is gone from the file, or there is no file, so the marker has done its work.
        // Erasing here is allowed because dirty_ is emptied right after the loop.
        if (std::holds_alternative<Deleted>(node->second.value))
            values_.erase(values_.find(std::string_view(node->first)));
    }
    dirty_.clear();
    wipe_pending_ = false;
}

// ---- the file ----

bool PrefStore::lock_file(int wait_ms, std::string& holder) {
    holder.clear();
    if (lock_fd_ < 0) return true;  // no lock file could be made: nobody to wait for
    struct flock want {};
    want.l_type = F_WRLCK;
    want.l_whence = SEEK_SET;
    const auto start = now_();
    bool noted = false;
    for (;;) {
        if (fcntl(lock_fd_, F_SETLK, &want) == 0) return true;
        if (errno != EACCES && errno != EAGAIN) return true;  // locks unsupported here: go on unguarded
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now_() - start).count();
        struct flock held = want;
        // The holder may let go between the two calls; F_GETLK then reports F_UNLCK and there is
        // no pid to name.
        const bool known = fcntl(lock_fd_, F_GETLK, &held) == 0 && held.l_type != F_UNLCK;
        const std::string who = known ? "game pid " + std::to_string(held.l_pid) : "another game";
        if (waited >= wait_ms) {
            holder = who;
            return false;
        }
        if (!noted && waited >= k_wait_noted_ms) {
            log_line("prefs: waiting for " + who + ", which holds " + path_);
            noted = true;
        }
        usleep(2000);
    }
}

void PrefStore::unlock_file() {
    if (lock_fd_ < 0) return;
    struct flock off {};
    off.l_type = F_UNLCK;
    off.l_whence = SEEK_SET;
    fcntl(lock_fd_, F_SETLK, &off);
}

void PrefStore::open() {
    // An empty path, as default_path() may return, means a store in memory: db_ stays null.
    if (path_.empty()) return;

    const fs::path file(path_);
    std::error_code ec;
    if (const fs::path dir = file.parent_path(); !dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            log_line("prefs: cannot create folder " + dir.string() + " (" + ec.message() +
                     "); preferences are kept in memory only");
            return;
        }
    }

    // Another game may be creating or checking the same file right now: wait for it,
    // so that a file half made is never taken for a damaged one.
    lock_fd_ = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (std::string holder; !lock_file(k_open_wait_ms, holder)) {
        log_line("prefs: " + path_ + " is held by " + holder + "; preferences are kept in memory only");
        return;
    }

    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            log_line("prefs: " + path_ + " is not a regular file; preferences are kept in memory only");
            return;
        }
        bool damaged = false;
        std::string reason;
        if (open_existing(damaged, reason)) return;
        // The connection must be closed before the file is renamed, and a null db_ is what marks
        // the store as memory only.
        close_db();
        if (!damaged) {
            // Whatever was read stays for this session; nothing is written back.
            log_line("prefs: cannot open " + path_ + " for writing (" + reason +
                     "); preferences are kept in memory only");
            return;
        }
        // Damage can be found after rows were loaded; a store that starts fresh must not show
        // them.
        values_.clear();
        if (!move_aside(reason)) return;  // never write over what we could not move
    }

    if (std::string reason; !create_fresh(reason)) {
        close_db();
        log_line("prefs: cannot open " + path_ + " for writing (" + reason +
                 "); preferences are kept in memory only");
    }
}

// Has three outcomes. True: rows loaded and ready to write. False with damaged set: the caller
// moves the file aside. False without it: the file stays in place and the store runs from memory,
// with any rows already read. The caller closes the database on failure.
bool PrefStore::open_existing(bool& damaged, std::string& reason) {
    damaged = false;
    std::error_code ec;
    const auto file_bytes = fs::file_size(path_, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }

    // Look at the header first: SQLite would throw away a journal lying next to a file
    // it cannot read, and that journal belongs to what we move aside.
    if (file_bytes > 0) {
        char header[16] = {};
        std::FILE* in = std::fopen(path_.c_str(), "rb");
        if (!in) {
            reason = std::strerror(errno);
            return false;
        }
        const std::size_t got = std::fread(header, 1, sizeof header, in);
        std::fclose(in);
        // An SQLite file starts with a 100-byte header whose first 16 bytes are this text and its
        // closing zero. A file of 0 bytes skips the test, because SQLite takes it for an empty
        // database.
        if (got < sizeof header || file_bytes < 100 || std::memcmp(header, "SQLite format 3", 16) != 0) {
            damaged = true;
            reason = "it is not an SQLite database";
            return false;
        }
    }

    // Without SQLITE_OPEN_CREATE a file that has vanished is an error, not a new database. A
    // write-protected file may still open, read-only, which is checked after loading.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    auto failed = [&](int code) {
        damaged = is_damage(code);
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return false;
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db_, k_open_wait_ms);  // a running game may be writing; flushes wait less

    long long app_id = 0;
    // Opening does not read the file yet, so an unreadable database may first show up at this
    // query.
    if (rc = query_one(db_, "PRAGMA application_id", &app_id, nullptr); rc != SQLITE_OK) return failed(rc);
    // An id of 0 is what a database has when none was set, so 0 with no objects means empty. Any
    // other mismatch is treated as foreign and moved aside unchanged.
    if (app_id != k_application_id) {
        long long objects = 0;
        if (rc = query_one(db_, "SELECT count(*) FROM sqlite_schema", &objects, nullptr); rc != SQLITE_OK)
            return failed(rc);
        if (app_id == 0 && objects == 0) {
            // An empty database (or an empty file) holds nothing to keep: set it up in place.
            close_db();
            return create_fresh(reason);
        }
        damaged = true;
        reason = "it is another program's database";
        return false;
    }

    std::string columns;
    // With no such table there are no columns; the result is NULL, which query_one() turns into an
    // empty text, and the comparison below fails as it should.
    if (rc = query_one(db_, "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                       nullptr, &columns);
        rc != SQLITE_OK)
        return failed(rc);
    if (columns != "key,type,value") {
        damaged = true;
        reason = "its preferences table is missing or of another shape";
        return false;
    }

    long long page_size = 0;
    if (rc = query_one(db_, "PRAGMA page_size", &page_size, nullptr); rc != SQLITE_OK) return failed(rc);
    // A whole database is a multiple of its page size. With 4096-byte pages, a file of 10000 bytes
    // leaves a remainder of 1808 and counts as cut off.
    if (page_size > 0 && file_bytes % static_cast<unsigned long long>(page_size) != 0) {
        damaged = true;
        reason = "it is truncated";
        return false;
    }

    std::string check;
    if (rc = query_one(db_, "PRAGMA quick_check", nullptr, &check); rc != SQLITE_OK) return failed(rc);
    if (check != "ok") {
        damaged = true;
        reason = "integrity check: " + check.substr(0, check.find('\n'));  // the log takes one line
        return false;
    }

    // Load every row. A row whose value does not fit its type is skipped and left in the file.
    sqlite3_stmt* rows = nullptr;
    if (rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows, nullptr); rc != SQLITE_OK)
        return failed(rc);
    int skipped = 0;
    std::string first_skipped;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        std::string key(key_text ? key_text : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
        const int value_type = sqlite3_column_type(rows, 2);
        // Deleted stands for "does not fit" here; a case below replaces it when type and value
        // agree.
        Value value = Deleted{};
        switch (sqlite3_column_int(rows, 1)) {
        case k_file_int:
            if (value_type == SQLITE_INTEGER) {
                const long long v = sqlite3_column_int64(rows, 2);
                // The file can hold 64-bit integers: 3000000000 does not fit an int and is
                // skipped, not wrapped.
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    value = static_cast<int>(v);
            }
            break;
        case k_file_float:
            if (value_type == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
            } else if (value_type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(rows, 2);
                // Infinity is kept, but a finite double beyond the float range, such as 1e300, has
                // no float value and is skipped.
                if (std::isinf(v) || std::fabs(v) <= FLT_MAX) value = static_cast<float>(v);
            }
            break;
        case k_file_string:
            if (value_type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
                value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)));
            }
            break;
        default:
            break;
        }
        if (std::holds_alternative<Deleted>(value) || sqlite3_column_type(rows, 0) != SQLITE_TEXT) {
            // The row stays in the file until a set for its key overwrites it or delete_all()
            // wipes the table. delete_key() does not reach it, because the key is not in values_.
            if (skipped++ == 0) first_skipped = key;
            continue;
        }
        // Loaded values equal the file, so they start as not dirty.
        values_.insert_or_assign(std::move(key), Slot{std::move(value), false});
    }
    sqlite3_finalize(rows);
    // The loop also ends on an error; a half-read set is dropped so that it is not taken for the
    // whole.
    if (rc != SQLITE_DONE) {
        values_.clear();
        return failed(rc);
    }
    if (skipped > 0)
        log_line("prefs: " + path_ + ": skipped " + std::to_string(skipped) +
                 " value(s) that do not fit their type, first '" + first_skipped + "'");

    // Checked after loading, so that a read-only file still supplies its values for this session.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return false;
    }
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (!prepare_statements()) return failed(sqlite3_errcode(db_));
    // From here on flushes run within a frame, so the long wait used for opening is cut down.
    sqlite3_busy_timeout(db_, k_busy_wait_ms);
    return true;
}

// Serves a missing file and an empty database alike. On failure the caller must close the
// database, which may be partly set up.
bool PrefStore::create_fresh(std::string& error) {
    auto failed = [&] {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    };
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return failed();
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        return false;
    }
    sqlite3_busy_timeout(db_, k_open_wait_ms);
    // WAL with synchronous=NORMAL: a commit costs no fsync, and a crash of the game
    // still keeps every committed flush.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    // One transaction for the id and the table: a crash halfway leaves the database empty, not
    // marked as ours without a table. The next start then sets it up again.
    const std::string setup = "BEGIN IMMEDIATE;"
                              "PRAGMA application_id=" + std::to_string(k_application_id) + ";"
                              "PRAGMA user_version=" + std::to_string(k_file_layout) + ";" +
                              k_create_table + ";"
                              "COMMIT";
    if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Called to keep the message before ROLLBACK replaces it.
        failed();
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (!prepare_statements()) return failed();
    sqlite3_busy_timeout(db_, k_busy_wait_ms);
    return true;
}

// Needs the prefs table, since SQLite compiles against the schema. The first failure stops the
// chain; close_db() can clean up because finalizing a null statement does nothing.
bool PrefStore::prepare_statements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) && prepare("ROLLBACK", &rollback_) &&
           prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                   &upsert_) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &erase_) && prepare("DELETE FROM prefs", &erase_all_);
}

// Statements are finalized first, because sqlite3_close_v2 keeps a connection alive while any
// remain. The nulls make a second call harmless, as when open() fails and the destructor follows.
void PrefStore::close_db() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &erase_all_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// The database must be closed by now. True means the path is free for create_fresh(); false means
// the caller must not create anything there.
bool PrefStore::move_aside(const std::string& reason) {
    const std::string base = path_ + ".bad-" + local_stamp();
    std::string target;
    int err = EEXIST;
    // Names run from the plain stamp to "-2", "-3" and so on up to "-999". Any result but EEXIST
    // ends the loop.
    for (int n = 1; err == EEXIST && n < 1000; ++n) {
        target = n == 1 ? base : base + "-" + std::to_string(n);
        err = rename_no_replace(path_, target);
    }
    const std::string what = "prefs: " + path_ + " is not a usable preferences file (" + reason + ")";
    if (err != 0) {
        log_line(what + " and cannot be moved to " + target + " (" + std::strerror(err) +
                 "); preferences are kept in memory only");
        return false;
    }
    // A leftover journal belongs to the moved file; a fresh store must not replay it.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!fs::exists(path_ + suffix, ec)) continue;
        // The journal takes the moved file's new name plus the same suffix, so SQLite can still
        // pair the two.
        if (const int e = rename_no_replace(path_ + suffix, target + suffix); e != 0) {
            log_line(what + "; moved it to " + target + " but not its " + suffix + " file (" + std::strerror(e) +
                     "); preferences are kept in memory only");
            return false;
        }
    }
    fs::remove(path_ + "-shm", ec);  // an index of the log, rebuilt on demand
    log_line(what + "; moved it to " + target + " and started with empty preferences");
    return true;
}

}  // namespace fh
