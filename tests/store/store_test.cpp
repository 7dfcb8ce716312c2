// Reading, writing and flushing the preference store.

#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "tests/store/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace fh {
namespace {

using namespace std::chrono_literals;
using test::StoreFolder;

// ---- the type rules, in memory and after a round trip through the file ----

struct TypeCase {
    // Handed to SCOPED_TRACE, so a failing check says which row it came from.
    const char* name;
    std::function<void(PrefStore&)> write;
    bool has;
    int int_plain, int_with_default;        // get_int(k), get_int(k, 7)
    float float_plain, float_with_default;  // get_float(k), get_float(k, 2.5f)
    const char* string_plain;               // get_string(k)
    const char* string_with_default;        // get_string(k, "dflt")
};

// Rows write to key K and list what each getter must then return. A value read through a getter of
// another type counts as absent: after set_float 1.25, get_int gives 0, or 7 when 7 is the
// default, while has_key stays true.
const TypeCase k_type_cases[] = {
    {"missing key", [](PrefStore&) {}, false, 0, 7, 0.0f, 2.5f, "", "dflt"},
    {"int", [](PrefStore& s) { s.set_int("K", 42); }, true, 42, 42, 0.0f, 2.5f, "", "dflt"},
    {"int zero is a value", [](PrefStore& s) { s.set_int("K", 0); }, true, 0, 0, 0.0f, 2.5f, "", "dflt"},
    {"float", [](PrefStore& s) { s.set_float("K", 1.25f); }, true, 0, 7, 1.25f, 1.25f, "", "dflt"},
    {"string", [](PrefStore& s) { s.set_string("K", "Zebra"); }, true, 0, 7, 0.0f, 2.5f, "Zebra", "Zebra"},
    {"empty string is a value", [](PrefStore& s) { s.set_string("K", ""); }, true, 0, 7, 0.0f, 2.5f, "", ""},
    {"string replaces int",
     [](PrefStore& s) {
         // The text "3" looks like a number but must not be converted: get_int has to fall back to
         // 0 and 7, and the earlier int 3 must be gone.
         s.set_int("K", 3);
         s.set_string("K", "3");
     },
     true, 0, 7, 0.0f, 2.5f, "3", "3"},
    {"int replaces string",
     [](PrefStore& s) {
         s.set_string("K", "AK47");
         s.set_int("K", 2);
     },
     true, 2, 2, 0.0f, 2.5f, "", "dflt"},
    {"float replaces int",
     [](PrefStore& s) {
         // A whole-valued float is still not an int, so get_int falls back to 0 and 7 here rather
         // than returning 1.
         s.set_int("K", 1);
         s.set_float("K", 1.0f);
     },
     true, 0, 7, 1.0f, 1.0f, "", "dflt"},
    {"keys are case-sensitive", [](PrefStore& s) { s.set_int("k", 5); }, false, 0, 7, 0.0f, 2.5f, "", "dflt"},
    {"deleted key",
     [](PrefStore& s) {
         s.set_int("K", 5);
         s.delete_key("K");
     },
     false, 0, 7, 0.0f, 2.5f, "", "dflt"},
    {"written again after delete",
     [](PrefStore& s) {
         // Delete and rewrite happen before any explicit save, with a change of type, so a pending
         // deletion must not swallow the later write.
         s.set_int("K", 5);
         s.delete_key("K");
         s.set_float("K", 0.5f);
     },
     true, 0, 7, 0.5f, 0.5f, "", "dflt"},
    {"delete_all",
     [](PrefStore& s) {
         s.set_int("K", 5);
         s.set_string("Other", "x");
         s.delete_all();
     },
     false, 0, 7, 0.0f, 2.5f, "", "dflt"},
    {"written after delete_all",
     [](PrefStore& s) {
         // The clear applies only to what came before it: 9 must survive, both in memory and in
         // the file.
         s.set_int("K", 5);
         s.delete_all();
         s.set_int("K", 9);
     },
     true, 9, 9, 0.0f, 2.5f, "", "dflt"},
};

// Asks for K twice per type, without and with a default. The second call separates a stored zero
// or empty string from a missing value, which the first cannot do.
void expect_case(const PrefStore& s, const TypeCase& c) {
    EXPECT_EQ(s.has_key("K"), c.has);
    EXPECT_EQ(s.get_int("K"), c.int_plain);
    EXPECT_EQ(s.get_int("K", 7), c.int_with_default);
    EXPECT_EQ(s.get_float("K"), c.float_plain);
    EXPECT_EQ(s.get_float("K", 2.5f), c.float_with_default);
    EXPECT_EQ(s.get_string("K"), c.string_plain);
    EXPECT_EQ(s.get_string("K", "dflt"), c.string_with_default);
}

class PrefStoreTypes : public StoreFolder {};

TEST_F(PrefStoreTypes, ReadsFollowTheTypeRulesInMemoryAndAfterReopening) {
    for (const TypeCase& c : k_type_cases) {
        SCOPED_TRACE(c.name);
        // Without this, a K left by the previous row would leak in. The case-sensitivity row
        // expects no K, yet the row before it stores 1.0f there.
        std::filesystem::remove(path_);
        {
            // The inner scope ends the writing store before the file is reopened. No save is
            // called, so the pending changes have to be written when the store is destroyed.
            PrefStore s(path_);
            c.write(s);
            expect_case(s, c);
        }
        const PrefStore reopened(path_);
        expect_case(reopened, c);
    }
}

TEST_F(PrefStoreTypes, ChangesOverASavedStoreReachTheFile) {
    // Deletions and replacements of keys that are already on disk.
    {
        PrefStore s(path_);
        s.set_int("Cash", 500);
        s.set_int("Gold", 3);
        s.set_string("GUN", "MP5");
        s.set_float("Sound", 1.0f);
        // Puts the four keys on disk first, so the deletions and the replacement below act on
        // stored entries and not just on pending ones.
        ASSERT_TRUE(s.save());
        s.delete_key("Gold");
        // GUN turns from string to int. After reopening, get_string must give "none", which shows
        // that the old "MP5" did not stay beside the new 4.
        s.set_int("GUN", 4);
        s.delete_key("NeverWritten");
    }
    {
        PrefStore s(path_);
        EXPECT_EQ(s.get_int("Cash"), 500);
        EXPECT_FALSE(s.has_key("Gold"));
        EXPECT_EQ(s.get_int("GUN"), 4);
        EXPECT_EQ(s.get_string("GUN", "none"), "none");
        s.delete_all();
        ASSERT_TRUE(s.save());
        // Left unsaved on purpose: it has to reach the file at the end of the scope, after a clear
        // that was already saved.
        s.set_int("once", 1);
    }
    const PrefStore s(path_);
    // Finding "once" alone would not prove that Cash and GUN were removed; the count does.
    ASSERT_EQ(s.entries().size(), 1u);
    EXPECT_EQ(s.get_int("once"), 1);
}

TEST_F(PrefStoreTypes, EntriesAreSortedByKeyAndSkipDeletedKeys) {
    PrefStore s("");
    // Inserted as b, B, a but expected as B, a, b: uppercase letters sort before lowercase ones,
    // as in ASCII. An order that ignored case would put a first.
    s.set_string("b", "two");
    s.set_int("B", 1);
    s.set_float("a", 0.5f);
    s.set_int("gone", 1);
    s.delete_key("gone");
    const auto e = s.entries();
    // Has to be an ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].key, "B");
    EXPECT_EQ(e[0].type, PrefStore::Type::Int);
    EXPECT_EQ(e[0].int_value, 1);
    EXPECT_EQ(e[1].key, "a");
    EXPECT_EQ(e[1].type, PrefStore::Type::Float);
    EXPECT_EQ(e[1].float_value, 0.5f);
    EXPECT_EQ(e[2].key, "b");
    EXPECT_EQ(e[2].type, PrefStore::Type::String);
    EXPECT_EQ(e[2].string_value, "two");
}

// ---- values that must come back exactly ----

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PrefStoreTypes, ValuesComeBackFromTheFileExactly) {
    // Picked to expose lossy storage: 0.1 and 1/3 suffer when printed with too few digits, and
    // -0.0 loses its sign easily. The literal 16777217 is not representable in a float and is
    // already rounded to 16777216 here.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::infinity()};
    const int ints[] = {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max()};
    // The explicit length 10 keeps the part after the zero byte; built from the bare literal, the
    // string would end at "nul". The last entry would break an SQL statement if it were pasted
    // into its text.
    const std::string strings[] = {"", "Zebra", "Ünïcödé ✓", std::string("nul\0inside", 10), std::string(10000, 'x'),
                                   "'); DROP TABLE prefs; --"};
    {
        PrefStore s(path_);
        for (std::size_t i = 0; i < std::size(floats); ++i) s.set_float("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i) s.set_int("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i) s.set_string("s" + std::to_string(i), strings[i]);
        // Kept out of the array because NaN needs its own check: it compares unequal even to
        // itself.
        s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        s.set_int("key with 'quotes' and \"more\"; --", 1);
        s.set_int(std::string("k\0ey", 4), 2);
    }
    const PrefStore s(path_);
    // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_TRUE(same_bits(s.get_float("f" + std::to_string(i)), floats[i])) << "float " << floats[i];
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(s.get_int("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(s.get_string("s" + std::to_string(i)), strings[i]);
    // The default of 1.0f makes a missing entry fail the check instead of passing as NaN.
    EXPECT_TRUE(std::isnan(s.get_float("nan", 1.0f)));
    EXPECT_EQ(s.get_int("key with 'quotes' and \"more\"; --"), 1);
    EXPECT_EQ(s.get_int(std::string("k\0ey", 4)), 2);
    // Shows that the four-byte key was not cut at its zero byte and stored as "k".
    EXPECT_FALSE(s.has_key("k"));
    // 8 floats, 3 ints, 6 strings and the 3 single entries make 20, so no two keys were merged and
    // nothing extra was stored.
    EXPECT_EQ(s.entries().size(), std::size(floats) + std::size(ints) + std::size(strings) + 3);
}

// ---- when changes reach the file ----

class PrefStoreFlush : public StoreFolder {
protected:
    // What a second reader of the file sees right now.
    int on_disk(std::string_view key) {
        // Opens a fresh store on each call while the tested one is still alive, so pending values
        // in that one stay invisible. A result of -1 means that no int is stored under the key.
        const PrefStore reader(path_);
        return reader.get_int(key, -1);
    }
};

TEST_F(PrefStoreFlush, WritesWaitForTheFlushDelayThenGoTogether) {
    PrefStore s(path_);
    // The writes happen at some moment between before and after. One millisecond short of before +
    // delay is therefore certainly too early, and after + delay is certainly due, with no sleeping
    // needed.
    const auto before = PrefStore::Clock::now();
    s.set_int("Cash", 700);
    s.set_int("Gold", 2);
    const auto after = PrefStore::Clock::now();

    s.flush_if_due(before + PrefStore::flush_delay - 1ms);
    EXPECT_TRUE(s.has_unsaved_changes());
    EXPECT_EQ(on_disk("Cash"), -1);

    s.flush_if_due(after + PrefStore::flush_delay);
    EXPECT_FALSE(s.has_unsaved_changes());
    EXPECT_EQ(on_disk("Cash"), 700);
    EXPECT_EQ(on_disk("Gold"), 2);
}

TEST_F(PrefStoreFlush, TheOldestUnflushedWriteSetsTheDeadline) {
    PrefStore s(path_);
    PrefStore::Clock::time_point now{};
    // The lambda holds a reference, so advancing now moves the store's clock.
    s.set_time_source([&now] { return now; });
    s.set_int("Cash", 1);
    now += 300ms;
    s.set_int("Cash", 2);  // later writes do not push the flush back
    // Now stands at flush_delay - 1ms after the first write. One more millisecond makes the flush
    // due; had the second write restarted the wait, it would be due 300ms later and the last check
    // would still read -1.
    now += PrefStore::flush_delay - 300ms - 1ms;
    s.flush_if_due();
    EXPECT_EQ(on_disk("Cash"), -1) << "not yet due";
    now += 1ms;
    s.flush_if_due();
    EXPECT_EQ(on_disk("Cash"), 2);
}

TEST_F(PrefStoreFlush, RewritingTheSameValueIsNoChange) {
    PrefStore s(path_);
    s.set_int("Cash", 5);
    s.set_float("Sound", 0.5f);
    s.set_string("Animal", "Boar");
    ASSERT_TRUE(s.save());
    s.set_int("Cash", 5);
    s.set_float("Sound", 0.5f);
    s.set_string("Animal", "Boar");
    EXPECT_FALSE(s.has_unsaved_changes());
    // Only the sign differs from the saved value, and that is enough to count as a change.
    s.set_float("Sound", -0.5f);
    EXPECT_TRUE(s.has_unsaved_changes());
}

TEST_F(PrefStoreFlush, SaveWritesAtOnceAndDeleteAllIsAChange) {
    PrefStore s(path_);
    s.set_int("Cash", 9);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(on_disk("Cash"), 9);
    // Cash is in the file at this point, so clearing memory leaves the two different until the
    // next save.
    s.delete_all();
    EXPECT_TRUE(s.has_unsaved_changes());
    EXPECT_TRUE(s.save());
    EXPECT_EQ(on_disk("Cash"), -1);
}

TEST(PrefStoreMemory, AStoreWithoutAPathKeepsValuesAndReportsNoSave) {
    // Set up before the store, so that messages from opening it would be captured too.
    LogCapture log;
    PrefStore s("");
    s.set_int("Cash", 1);
    s.delete_key("Cash");
    s.set_int("Cash", 2);
    EXPECT_FALSE(s.persistent());
    EXPECT_FALSE(s.save());
    // With nowhere to write, nothing counts as unsaved, although save returns false and the value
    // 2 remains readable.
    EXPECT_FALSE(s.has_unsaved_changes());
    EXPECT_EQ(s.get_int("Cash"), 2);
    EXPECT_TRUE(log.lines().empty());
}

TEST(PrefStorePath, DefaultPathFollowsXdgDataHomeThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copies the text because setenv may invalidate what getenv returned. Afterwards the old
    // pointers serve only to tell whether each variable was set.
    const std::string saved_xdg = xdg ? xdg : "", saved_home = home ? home : "";

    setenv("XDG_DATA_HOME", "/data/me", 1);
    setenv("HOME", "/home/me", 1);
    EXPECT_EQ(PrefStore::default_path(), "/data/me/fernhollow/prefs.sqlite3");
    // A relative value is treated as if the variable were unset, so the path comes from HOME.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(PrefStore::default_path(), "/home/me/.local/share/fernhollow/prefs.sqlite3");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefStore::default_path(), "/home/me/.local/share/fernhollow/prefs.sqlite3");

    // No else is needed here, as the variable has already been unset above; HOME has not, so it
    // needs one. The checks use EXPECT so that a failure still reaches this restoring step.
    if (xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    if (home) setenv("HOME", saved_home.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
}  // namespace fh
