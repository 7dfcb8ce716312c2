// The store's file: across processes and crashes, damaged files, unwritable places.

#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "tests/store/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fh {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::read_bytes;
using test::StoreFolder;
using test::write_bytes;
namespace fs = std::filesystem;

// ---- other processes ----

// Runs body in a child process; the child tells the parent through the pipe when it is
// ready (body's argument) and never returns into the test runner.
pid_t start_child(int& ready_fd, const std::function<void(int notify_fd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    ready_fd = fds[0];
    return pid;
}

void notify(int fd) {
    const char c = 'w';
    if (write(fd, &c, 1) != 1) _exit(3);
}

bool wait_ready(int fd) {
    char c = 0;
    const bool ok = read(fd, &c, 1) == 1;
    close(fd);
    return ok;
}

class PrefStoreProcesses : public StoreFolder {};

TEST_F(PrefStoreProcesses, AValueWrittenByOneProcessIsReadByTheNext) {
    int ready = -1;
    const pid_t child = start_child(ready, [this](int fd) {
        PrefStore s(path_);
        s.set_int("Cash", 500);
        s.set_float("Sensitivity", 7.5f);
        s.set_string("Animal", "Rhino");
        notify(fd);
    });  // the child's store flushes as it goes out of scope (quit)
    ASSERT_GT(child, 0);
    EXPECT_TRUE(wait_ready(ready));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    LogCapture log;
    const PrefStore s(path_);
    EXPECT_EQ(s.get_int("Cash"), 500);
    EXPECT_EQ(s.get_float("Sensitivity"), 7.5f);
    EXPECT_EQ(s.get_string("Animal"), "Rhino");
    EXPECT_TRUE(log.lines().empty());
}

void kill_and_reap(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(PrefStoreProcesses, AKilledGameKeepsWritesOlderThanOneSecond) {
    int ready = -1;
    const pid_t child = start_child(ready, [this](int fd) {
        PrefStore s(path_);
        PrefStore::Clock::time_point now{};
        s.set_time_source([&now] { return now; });
        s.set_int("Cash", 1234);
        s.set_string("Time", "12/22/2026 23:15:00");
        for (int frame = 0; frame < 60; ++frame) {  // one second of frames at 60 per second
            now += 16ms;
            s.flush_if_due();
        }
        notify(fd);
        for (;;) pause();  // killed with the writes a second old
    });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(wait_ready(ready));
    kill_and_reap(child);

    LogCapture log;
    const PrefStore s(path_);
    EXPECT_EQ(s.get_int("Cash"), 1234);
    EXPECT_EQ(s.get_string("Time"), "12/22/2026 23:15:00");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(moved_aside().empty());
}

TEST_F(PrefStoreProcesses, AGameKilledRightAfterSaveKeepsEverything) {
    int ready = -1;
    const pid_t child = start_child(ready, [this](int fd) {
        PrefStore s(path_);
        for (int i = 0; i < 500; ++i) s.set_int("LockedGun" + std::to_string(i), i);
        s.save();
        notify(fd);
        for (;;) pause();
    });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(wait_ready(ready));
    kill_and_reap(child);

    const PrefStore s(path_);
    ASSERT_EQ(s.entries().size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(s.get_int("LockedGun" + std::to_string(i), -1), i);
}

// Several games started at the same moment on one store file that does not exist yet:
// each must end up writing to the file, none may take it for damaged.
TEST_F(PrefStoreProcesses, GamesStartingTogetherOnANewFileAllKeepTheirWrites) {
    constexpr int games = 6, rounds = 15;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string path = (dir_ / ("new-" + std::to_string(round) + ".sqlite3")).string();
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int g = 0; g < games; ++g) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(gate[1]);
                char c;
                if (read(gate[0], &c, 1) != 0) _exit(9);  // all go when the parent closes the gate
                LogCapture log;  // quiet; the exit code tells
                PrefStore s(path);
                s.set_int("Game" + std::to_string(g), g + 1);
                const bool saved = s.save();
                s.set_string("Note" + std::to_string(g), "second write");
                const bool saved_again = s.save();
                _exit(!s.persistent() ? 1 : !saved || !saved_again ? 2 : 0);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a game " << (WEXITSTATUS(status) == 1 ? "kept its store in memory" : "could not save");
        }
        LogCapture log;
        const PrefStore s(path);
        for (int g = 0; g < games; ++g) {
            EXPECT_EQ(s.get_int("Game" + std::to_string(g)), g + 1);
            EXPECT_EQ(s.get_string("Note" + std::to_string(g)), "second write");
        }
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << "moved aside: " << e.path();
        if (HasFailure()) break;
    }
}

// A child process standing in for another game in the middle of opening or writing: it
// holds the store's lock from start until let go.
class LockHolder {
public:
    explicit LockHolder(const std::string& store_path) {
        int release[2];
        if (pipe(release) != 0) return;
        int ready = -1;
        pid_ = start_child(ready, [&](int fd) {
            close(release[1]);
            const int lock = ::open((store_path + ".lock").c_str(), O_RDWR);
            struct flock l {};
            l.l_type = F_WRLCK;
            l.l_whence = SEEK_SET;
            if (lock < 0 || fcntl(lock, F_SETLK, &l) != 0) _exit(4);
            notify(fd);
            char c;
            while (read(release[0], &c, 1) > 0) {
            }  // the parent closing its end lets go
        });
        close(release[0]);
        release_fd_ = release[1];
        EXPECT_TRUE(wait_ready(ready));
    }
    ~LockHolder() { let_go(); }

    pid_t pid() const { return pid_; }

    void let_go() {
        if (release_fd_ < 0) return;
        close(release_fd_);
        release_fd_ = -1;
        int status = 0;
        EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

private:
    pid_t pid_ = -1;
    int release_fd_ = -1;
};

// Another game holding the store's lock is waited for and named. The store waits by a
// clock that moves 10 ms each time it is read, so no test time passes for real.
TEST_F(PrefStoreProcesses, AGameThatMustWaitNamesTheGameHoldingTheStore) {
    { PrefStore first(path_); first.set_int("Cash", 1); }
    PrefStore::Clock::time_point now{};
    std::function<void()> on_tick;
    auto ticking = [&] {
        now += 10ms;
        if (on_tick) on_tick();
        return now;
    };

    // Opening waits until the other game is done, then uses the file.
    auto holder = std::make_unique<LockHolder>(path_);
    const pid_t first_holder = holder->pid();
    LogCapture log;
    on_tick = [&] {
        if (holder && log.contains("prefs: waiting for")) holder.reset();
    };
    {
        const auto opened_at = now;
        PrefStore s(path_, ticking);
        on_tick = nullptr;
        ASSERT_EQ(holder, nullptr) << "opened without waiting";
        EXPECT_GE(now - opened_at, 200ms) << "noted only after a while";
        EXPECT_TRUE(log.contains("prefs: waiting for game pid " + std::to_string(first_holder) + ", which holds " +
                                 path_));
        EXPECT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.get_int("Cash"), 1);

        // A flush gives up after a short wait, says who holds the file, and tries again later.
        holder = std::make_unique<LockHolder>(path_);
        log.clear();
        s.set_int("Cash", 2);
        const auto saved_at = now;
        EXPECT_FALSE(s.save());
        EXPECT_LT(now - saved_at, 1s);
        EXPECT_TRUE(log.contains("prefs: cannot save to " + path_ + " (held by game pid " +
                                 std::to_string(holder->pid()) + ")"))
            << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_TRUE(s.has_unsaved_changes());
        holder.reset();
        EXPECT_TRUE(s.save());
    }
    EXPECT_EQ(PrefStore(path_).get_int("Cash"), 2);
    EXPECT_TRUE(moved_aside().empty());
}

// ---- files that are not a usable store ----

void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v & 0xff);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A valid two-page SQLite database holding one empty table "scores", built byte by
// byte so the tests need no database library of their own.
Bytes other_database(std::uint32_t application_id) {
    constexpr std::size_t page = 512;
    Bytes db(2 * page, 0);
    std::memcpy(db.data(), "SQLite format 3", 16);
    put16(db, 16, page);
    db[18] = db[19] = 1;  // rollback journal
    db[21] = 64, db[22] = 32, db[23] = 32;
    put32(db, 24, 1);  // change counter
    put32(db, 28, 2);  // pages
    put32(db, 40, 1);  // schema cookie
    put32(db, 44, 4);  // schema format
    put32(db, 56, 1);  // UTF-8
    put32(db, 68, application_id);
    put32(db, 92, 1);  // valid for change 1
    put32(db, 96, 3040001);

    // The schema row: ("table", "scores", "scores", 2, sql) with rowid 1.
    const std::string sql = "CREATE TABLE scores(name TEXT, points INTEGER)";
    Bytes record = {6, 23, 25, 25, 1, static_cast<char>(2 * sql.size() + 13)};
    for (const std::string& s : {std::string("table"), std::string("scores"), std::string("scores")})
        record.insert(record.end(), s.begin(), s.end());
    record.push_back(2);
    record.insert(record.end(), sql.begin(), sql.end());
    Bytes cell = {static_cast<char>(record.size()), 1};
    cell.insert(cell.end(), record.begin(), record.end());
    const std::size_t cell_at = page - cell.size();
    db[100] = 0x0d;  // table leaf
    put16(db, 103, 1);
    put16(db, 105, static_cast<std::uint16_t>(cell_at));
    put16(db, 108, static_cast<std::uint16_t>(cell_at));
    std::copy(cell.begin(), cell.end(), db.begin() + cell_at);

    db[page] = 0x0d;  // the table itself: an empty leaf
    put16(db, page + 5, page);
    return db;
}

class PrefStoreBadFiles : public StoreFolder {
protected:
    // The bytes of a real store file holding a few hundred values.
    Bytes store_file() {
        {
            PrefStore s(path_);
            for (int i = 0; i < 200; ++i) s.set_string("Key" + std::to_string(i), std::string(100, 'a' + i % 26));
        }
        Bytes bytes = read_bytes(path_);
        fs::remove(path_);
        return bytes;
    }

    std::uint32_t our_application_id() {
        const Bytes b = store_file();
        std::uint32_t id = 0;
        for (int i = 0; i < 4; ++i) id = id << 8 | static_cast<unsigned char>(b[68 + i]);
        return id;
    }

    // Opens the store over bytes; expects them moved aside intact, one log line saying
    // why, and a fresh store.
    void expect_moved_aside_and_fresh(const Bytes& original, const char* why) {
        write_bytes(path_, original);
        {
            LogCapture log;
            PrefStore s(path_);
            const auto moved = moved_aside();
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(read_bytes(moved[0]), original);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(path_), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(moved[0].string()), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(why), std::string::npos) << log.lines()[0];
            EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << log.lines()[0];

            EXPECT_TRUE(s.persistent());
            EXPECT_TRUE(s.entries().empty());
            s.set_int("Cash", 500);
        }
        LogCapture log;
        const PrefStore s(path_);
        EXPECT_EQ(s.get_int("Cash"), 500);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(moved_aside().size(), 1u);
    }
};

TEST_F(PrefStoreBadFiles, FilesThatAreNotAStoreAreMovedAsideAndAFreshStoreBegins) {
    std::mt19937 random(7);
    Bytes noise(4096);
    for (char& c : noise) c = static_cast<char>(random());

    const Bytes store = store_file();
    ASSERT_GT(store.size(), 8192u);
    Bytes scrambled = store;
    std::fill(scrambled.begin() + 4096, scrambled.begin() + 8192, '\xff');

    const struct {
        const char* name;
        Bytes bytes;
        const char* why;  // in the log line
    } cases[] = {
        {"random bytes", noise, "not an SQLite database"},
        {"a line of text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'o', 'r', 'e', '\n'}, "not an SQLite database"},
        {"another program's database", other_database(0), "another program's database"},
        {"our mark on another table", other_database(our_application_id()), "another shape"},
        {"store cut in half", Bytes(store.begin(), store.begin() + store.size() / 2), "malformed"},
        {"store missing its last bytes", Bytes(store.begin(), store.end() - 100), "truncated"},
        {"store with a scrambled page", scrambled, "integrity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_moved_aside_and_fresh(c.bytes, c.why);
        TearDown();
        SetUp();
    }
}

TEST_F(PrefStoreBadFiles, ASecondBadFileNeverReplacesTheFirst) {
    const Bytes first(3000, 'a'), second(3000, 'b');
    write_bytes(path_, first);
    { const PrefStore s(path_); }
    write_bytes(path_, second);
    { const PrefStore s(path_); }

    const auto moved = moved_aside();
    ASSERT_EQ(moved.size(), 2u);
    const Bytes a = read_bytes(moved[0]), b = read_bytes(moved[1]);
    EXPECT_TRUE((a == first && b == second) || (a == second && b == first));
}

TEST_F(PrefStoreBadFiles, ALeftoverLogMovesWithTheBadFile) {
    const Bytes junk(3000, 'j'), junk_log(1000, 'l');
    write_bytes(path_, junk);
    write_bytes(path_ + "-wal", junk_log);
    LogCapture log;
    PrefStore s(path_);
    const auto moved = moved_aside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_bytes(moved[0].string() + "-wal"), junk_log);
    s.set_int("Cash", 3);
    EXPECT_TRUE(s.save());
}

TEST_F(PrefStoreBadFiles, AnEmptyFileBecomesTheStoreInPlace) {
    write_bytes(path_, {});
    LogCapture log;
    {
        PrefStore s(path_);
        EXPECT_TRUE(s.persistent());
        s.set_int("Cash", 1);
    }
    EXPECT_EQ(PrefStore(path_).get_int("Cash"), 1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(moved_aside().empty());
}

// ---- places we cannot write ----

class PrefStoreUnwritable : public StoreFolder {
protected:
    // Plays a few frames on a store at path and checks it works from memory.
    void expect_memory_only(const std::string& path) {
        LogCapture log;
        {
            PrefStore s(path);
            EXPECT_FALSE(s.persistent());
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find("memory"), std::string::npos) << log.lines()[0];
            s.set_int("Cash", 500);
            s.set_string("Animal", "Bear");
            for (int frame = 0; frame < 5; ++frame) s.flush_if_due(PrefStore::Clock::now() + 1s);
            EXPECT_FALSE(s.save());
            s.set_int("Cash", 600);
            EXPECT_EQ(s.get_int("Cash"), 600);
            EXPECT_EQ(s.get_string("Animal"), "Bear");
        }
        EXPECT_EQ(log.lines().size(), 1u);  // flushes and quitting add nothing
    }
};

TEST_F(PrefStoreUnwritable, AFolderThatCannotBeCreatedKeepsTheStoreInMemory) {
    write_bytes(dir_ / "blocker", {'x'});  // a file where the folder should be
    const std::string path = (dir_ / "blocker" / "fernhollow" / "prefs.sqlite3").string();
    expect_memory_only(path);
    EXPECT_EQ(read_bytes(dir_ / "blocker"), Bytes{'x'});
}

TEST_F(PrefStoreUnwritable, AFolderInPlaceOfTheFileKeepsTheStoreInMemory) {
    fs::create_directory(path_);
    expect_memory_only(path_);
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(moved_aside().empty());
}

// Root writes read-only files, so under root the test folder is given to an ordinary
// user and the store opened as that user; the process is root again afterwards.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const fs::path& dir) {
        if (geteuid() != 0) return;
        const passwd* nobody = getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        for (const auto& e : fs::recursive_directory_iterator(dir)) chown_or_fail(e.path(), uid);
        chown_or_fail(dir, uid);
        if (seteuid(uid) != 0) {
            ADD_FAILURE() << "cannot run as uid " << uid << ": " << std::strerror(errno);
            return;
        }
        was_root_ = true;
    }
    ~AsOrdinaryUser() {
        if (was_root_ && seteuid(0) != 0) std::abort();  // the rest of the suite needs root back
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    static void chown_or_fail(const fs::path& p, uid_t uid) {
        if (chown(p.c_str(), uid, static_cast<gid_t>(-1)) != 0)
            ADD_FAILURE() << "cannot give " << p << " away: " << std::strerror(errno);
    }
    bool was_root_ = false;
};

TEST_F(PrefStoreUnwritable, AReadOnlyStoreIsReadButNotWritten) {
    {
        PrefStore s(path_);
        s.set_int("Cash", 42);
    }
    const Bytes before = read_bytes(path_);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        const AsOrdinaryUser user(dir_);
        ASSERT_FALSE(HasFailure());
        ASSERT_NE(faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS), 0) << "the store file is still writable";
        LogCapture log;
        PrefStore s(path_);
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.get_int("Cash"), 42);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("cannot open " + path_ + " for writing"), std::string::npos) << log.lines()[0];
        s.set_int("Cash", 1);
        EXPECT_EQ(s.get_int("Cash"), 1);  // the game plays on from memory
        EXPECT_FALSE(s.save());
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(read_bytes(path_), before);
    EXPECT_TRUE(moved_aside().empty());
}

}  // namespace
}  // namespace fh
