// `fernhollow prefs ...`, run as a separate process on a store in a temporary folder.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/ShellCommand.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind. The exit code stays -1 until fernhollow() fills it in.
struct Outcome {
    int exit_code = -1;
    std::string out, err;
};

// Between single quotes the shell takes everything literally except a single quote. Each one
// therefore closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
// This keeps words with spaces, tabs or newlines in one piece.
std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Every command is a new process, so a value reaches the next command only through the store file.
// SetUp makes the folder but not the store, which lets a test see whether a command created it.
class PrefsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fh-prefs-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = (dir_ / "prefs.sqlite3").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // fernhollow prefs <words...> --prefs <store>
    Outcome prefs(std::initializer_list<std::string> words) {
        std::vector<std::string> all{"prefs"};
        all.insert(all.end(), words);
        all.insert(all.end(), {"--prefs", store_});
        return fernhollow(all);
    }

    // fernhollow <words...>
    Outcome fernhollow(const std::vector<std::string>& words) {
        std::string cmd = shell_quoted(FERNHOLLOW_EXE);
        for (const auto& w : words) cmd += " " + shell_quoted(w);
        const std::string err_file = (dir_ / "stderr.txt").string();
        // Standard error goes to a file so that it stays apart from the output run_shell returns.
        // Each run overwrites that file, so it is read back before the next one starts.
        cmd += " 2>" + shell_quoted(err_file);

        const fh::test::ShellOutput shell = fh::test::run_shell(cmd);
        Outcome r;
        r.exit_code = shell.code;
        r.out = shell.out;
        r.err = fh::test::read_whole_file(err_file);
        return r;
    }

    fs::path dir_;
    std::string store_;
};

TEST_F(PrefsCommand, SetValuesAreListedSortedAndReadBack) {
    EXPECT_EQ(prefs({"set-int", "Cash", "500"}).exit_code, 0);
    EXPECT_EQ(prefs({"set-int", "Debt", "-5"}).exit_code, 0);
    EXPECT_EQ(prefs({"set-float", "Sound", "0.1"}).exit_code, 0);
    // Neither 0.1 nor 1e-45 is exact as a float: the second is stored as about 1.4e-45, the
    // smallest float above zero. The listing must print the shortest text that reads back as the
    // same float, not the long stored value.
    EXPECT_EQ(prefs({"set-float", "Tiny", "1e-45"}).exit_code, 0);
    EXPECT_EQ(prefs({"set-string", "Animal", "Red Deer"}).exit_code, 0);
    EXPECT_EQ(prefs({"set-string", "GUN", "AK47"}).exit_code, 0);
    EXPECT_EQ(prefs({"set-int", "GUN", "3"}).exit_code, 0);  // replaces the string

    // The keys were set in another order, and GUN twice, so this checks the sorting and that a key
    // keeps one entry with its latest type.
    const Outcome list = prefs({"list"});
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_EQ(list.out,
              "Animal\tstring\tRed Deer\n"
              "Cash\tint\t500\n"
              "Debt\tint\t-5\n"
              "GUN\tint\t3\n"
              "Sound\tfloat\t0.1\n"
              "Tiny\tfloat\t1e-45\n");

    const struct {
        const char* key;
        const char* printed;
    } reads[] = {{"Cash", "500\n"}, {"Debt", "-5\n"}, {"Sound", "0.1\n"}, {"Animal", "Red Deer\n"}, {"GUN", "3\n"}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.key);
        const Outcome get = prefs({"get", r.key});
        EXPECT_EQ(get.exit_code, 0);
        EXPECT_EQ(get.out, r.printed);
    }
}

TEST_F(PrefsCommand, AMissingKeyExitsWithOneAndSaysSo) {
    prefs({"set-int", "Cash", "1"});
    // The first key differs from the stored Cash only in case, so it must count as missing.
    for (const char* key : {"cash", "Gold"}) {
        SCOPED_TRACE(key);
        const Outcome get = prefs({"get", key});
        EXPECT_EQ(get.exit_code, 1);
        EXPECT_TRUE(get.out.empty());
        EXPECT_NE(get.err.find(key), std::string::npos) << get.err;
    }
}

TEST_F(PrefsCommand, ReadingWhereNoStoreExistsCreatesNothing) {
    EXPECT_EQ(prefs({"get", "Cash"}).exit_code, 1);
    const Outcome list = prefs({"list"});
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_TRUE(list.out.empty());
    // Both reads have run by now, and neither may have left an empty store behind.
    EXPECT_FALSE(fs::exists(store_));
}

TEST_F(PrefsCommand, DeleteRemovesOneKeyAndDeleteAllRemovesEvery) {
    prefs({"set-int", "Cash", "500"});
    prefs({"set-int", "once", "1"});
    prefs({"set-string", "Animal", "Boar"});

    EXPECT_EQ(prefs({"delete", "Cash"}).exit_code, 0);
    EXPECT_EQ(prefs({"get", "Cash"}).exit_code, 1);
    EXPECT_EQ(prefs({"list"}).out, "Animal\tstring\tBoar\nonce\tint\t1\n");
    // The key went with the first delete, so a second one reports it missing, with the same code 1
    // as get.
    EXPECT_EQ(prefs({"delete", "Cash"}).exit_code, 1);

    EXPECT_EQ(prefs({"delete-all"}).exit_code, 0);
    EXPECT_EQ(prefs({"list"}).out, "");
}

TEST_F(PrefsCommand, AValueThatDoesNotParseChangesNothing) {
    prefs({"set-int", "Cash", "500"});
    // 12abc and 1.5 start with a valid integer, so the whole word has to be parsed. 3000000000 is
    // above the 32-bit limit of 2147483647, and 1e50 is above the largest float, about 3.4e38.
    const char* const bad[][2] = {
        {"set-int", "12abc"}, {"set-int", "3000000000"}, {"set-int", "1.5"}, {"set-float", "abc"}, {"set-float", "1e50"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(std::string(b[0]) + " " + b[1]);
        const Outcome r = prefs({b[0], "Cash", b[1]});
        // Code 2 marks a bad value, apart from code 1 for a missing key.
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_NE(r.err.find(b[1]), std::string::npos) << r.err;
        EXPECT_EQ(prefs({"get", "Cash"}).out, "500\n");
    }
}

TEST_F(PrefsCommand, ListKeepsEachEntryOnOneLine) {
    // The value holds a real newline and a real tab. The listing writes them as backslash
    // sequences, so an entry stays on one line and its only tabs are the two between the columns.
    prefs({"set-string", "Note", "two\nlines\tand a tab"});
    EXPECT_EQ(prefs({"list"}).out, "Note\tstring\ttwo\\nlines\\tand a tab\n");
}

TEST_F(PrefsCommand, ThePrefsOptionGoesBeforeOrAfterTheSubcommand) {
    // The third order puts the option between the subcommand and its own arguments. prefs() adds
    // it at the end, so these words go to fernhollow() directly.
    const std::vector<std::string> orders[] = {
        {"prefs", "--prefs", store_, "set-int", "Before", "1"},
        {"prefs", "set-int", "After", "2", "--prefs", store_},
        {"prefs", "set-int", "--prefs", store_, "Between", "3"},
    };
    for (const auto& words : orders) {
        SCOPED_TRACE(words[1] + " " + words[2]);
        const Outcome r = fernhollow(words);
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    EXPECT_EQ(fernhollow({"prefs", "--prefs", store_, "list"}).out, "After\tint\t2\nBefore\tint\t1\nBetween\tint\t3\n");
    // A word nobody takes is still refused, wherever it stands.
    const Outcome stray = fernhollow({"prefs", "set-int", "K", "1", "stray", "--prefs", store_});
    EXPECT_NE(stray.exit_code, 0);
    EXPECT_NE(stray.err.find("stray"), std::string::npos) << stray.err;
    // The refused command must not have stored K before it met the extra word.
    EXPECT_EQ(prefs({"get", "K"}).exit_code, 1);
}

TEST_F(PrefsCommand, VersionIsTheProjectVersion) {
    const Outcome r = fernhollow({"--version"});
    EXPECT_EQ(r.exit_code, 0);
    // FH_VERSION is a string literal joined to its neighbours at compile time, so the expected
    // text follows the build.
    EXPECT_EQ(r.out, "fernhollow " FH_VERSION "\n");
}

}  // namespace
