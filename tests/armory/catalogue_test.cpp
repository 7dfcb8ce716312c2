// The gun catalogue: its layout, line ends, refusal of broken texts, and the shipped file.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "armory/MenuFixture.h"
#include "game/armory/GunCatalogue.h"
#include "game/armory/TextFileRef.h"
#include "game/armory/TextFiles.h"

using namespace fh;
using namespace fh::test;

namespace {

using Table = GunCatalogue::Table;
constexpr Table tables[] = {Table::damage, Table::force, Table::range};

// Flattens a parsed catalogue into 36 lists, one per line, so that two catalogues can be compared
// in a single EXPECT_EQ. The level count is asked for line by line, so a line with more or fewer
// levels shows up as a difference too.
std::vector<std::vector<int>> all_values(const GunCatalogue& c) {
    std::vector<std::vector<int>> out;
    for (Table t : tables)
        for (int gun = 0; gun < 12; ++gun) {
            std::vector<int> line;
            for (int level = 0; level < c.levels(gun, t); ++level) {
                int v = -1;
                // This has to be EXPECT, not ASSERT: a fatal assertion returns without a value,
                // which does not compile in a function that returns one.
                EXPECT_TRUE(c.value(gun, t, level, v));
                line.push_back(v);
            }
            out.push_back(line);
        }
    return out;
}

// The test catalogue with one line replaced.
std::string with_line(int line, const std::string& replacement) {
    auto lines = GunCatalogue::split_lines(test_catalogue());
    lines[line] = replacement;
    std::string out;
    // Line feeds go between lines and not after the last. The empty line that ends the test
    // catalogue therefore survives the round trip, and no further one is added.
    for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return out;
}

}  // namespace

TEST(GunCatalogueTest, LinesAreDamageForceRangeByGunAndFieldsAreLevels) {
    GunCatalogue c;
    ASSERT_EQ(c.parse(GunCatalogue::split_lines(test_catalogue())), "");
    int v = 0;
    ASSERT_TRUE(c.value(5, Table::damage, 2, v));
    // The arguments of test_stat are table, gun and level, with tables numbered 0 damage, 1 force
    // and 2 range. The three reads differ in all of them, so a mix-up of line and field would give
    // another number.
    EXPECT_EQ(v, test_stat(0, 5, 2));
    ASSERT_TRUE(c.value(0, Table::force, 4, v));
    EXPECT_EQ(v, test_stat(1, 0, 4));
    ASSERT_TRUE(c.value(11, Table::range, 0, v));
    EXPECT_EQ(v, test_stat(2, 11, 0));
    // Outside the catalogue nothing is read.
    v = -7;
    // Gun 12 and level 5 are each one past the last, and -1 is one before the first. The -7 must
    // still be there afterwards: a failed read returns false and leaves the output alone.
    EXPECT_FALSE(c.value(12, Table::damage, 0, v));
    EXPECT_FALSE(c.value(-1, Table::damage, 0, v));
    EXPECT_FALSE(c.value(3, Table::force, 5, v));
    EXPECT_FALSE(c.value(3, Table::force, -1, v));
    EXPECT_EQ(v, -7);
}

TEST(GunCatalogueTest, CrLfLineEndsAndSpacesReadTheSameAsLf) {
    GunCatalogue lf, crlf, spaced;
    ASSERT_EQ(lf.parse(GunCatalogue::split_lines(test_catalogue("\n"))), "");
    // split_lines leaves the carriage return at the end of each line, so it is parse that has to
    // put up with it after the last number.
    ASSERT_EQ(crlf.parse(GunCatalogue::split_lines(test_catalogue("\r\n"))), "");
    std::string loose = test_catalogue();
    // The replacement is four characters long, so the search goes on at p + 4, just behind it.
    // "10, 20" becomes 10, space, comma, tab, space, 20, which puts blanks on both sides of the
    // comma.
    for (size_t p = loose.find(", "); p != std::string::npos; p = loose.find(", ", p + 4)) loose.replace(p, 2, " ,\t ");
    ASSERT_EQ(spaced.parse(GunCatalogue::split_lines(loose)), "");
    EXPECT_EQ(all_values(crlf), all_values(lf));
    EXPECT_EQ(all_values(spaced), all_values(lf));
}

TEST(GunCatalogueTest, SplitKeepsEmptyLinesAndCarriageReturns) {
    // Only the line feed splits. Two of them give three parts, the middle one empty, and the
    // carriage return stays with its line.
    EXPECT_EQ(GunCatalogue::split_lines("a\r\n\nb"), (std::vector<std::string>{"a\r", "", "b"}));
    // A text with n line feeds gives n + 1 lines, so even an empty text is one empty line. That is
    // why the "Empty" case below is refused with "has 1 line" and not with none.
    EXPECT_EQ(GunCatalogue::split_lines(""), (std::vector<std::string>{""}));
    EXPECT_EQ(GunCatalogue::split_lines("x\n"), (std::vector<std::string>{"x", ""}));
}

TEST(GunCatalogueTest, LinesAfterTheThirtySixthAndExtraLevelsAreFine) {
    GunCatalogue c;
    std::string text = with_line(0, "1, 2, 3, 4, 5, 6") + "\nnot a catalogue line\n";
    ASSERT_EQ(c.parse(GunCatalogue::split_lines(text)), "");
    int v = 0;
    EXPECT_EQ(c.levels(0, Table::damage), 6);
    ASSERT_TRUE(c.value(0, Table::damage, 5, v));
    EXPECT_EQ(v, 6);
}

// One way to break the catalogue. The text is a std::string because the helpers build it at run
// time. "what" becomes the suffix of the test's name, so it must be unique and made of letters and
// digits.
struct BrokenCatalogue {
    const char* what;
    std::string text;
    const char* message;  // part of the refusal, naming line and field
};

class BrokenCatalogueTest : public testing::TestWithParam<BrokenCatalogue> {};

TEST_P(BrokenCatalogueTest, IsRefusedWholeNamingLineAndField) {
    GunCatalogue c;
    std::string err = c.parse(GunCatalogue::split_lines(GetParam().text));
    // A search and not an equality, since each case gives only a part of the message. The full
    // text is streamed so that a failure shows what was said instead.
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    EXPECT_FALSE(c.accepted());
    // Refused: every gun reads 0 at any level, nothing outside 0-11.
    int v = -1;
    // One bad line discards the whole catalogue. In the "ShortLine" case only force of gun 4 is
    // broken, yet damage of gun 0 reads 0 as well. Starting from -1 shows that the 0 was really
    // written.
    EXPECT_TRUE(c.value(0, Table::damage, 0, v));
    EXPECT_EQ(v, 0);
    v = -1;
    EXPECT_TRUE(c.value(11, Table::range, 3, v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(c.value(12, Table::range, 0, v));
}

// Cuts the catalogue to n lines without a closing line feed, which would count as one more, empty
// line: first_lines(30) must split into exactly 30. n must not exceed the lines there are.
std::string first_lines(int n) {
    auto lines = GunCatalogue::split_lines(test_catalogue());
    std::string out;
    for (int i = 0; i < n; ++i) out += lines[i] + (i + 1 < n ? "\n" : "");
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogueTest,
    testing::Values(
        BrokenCatalogue{"FewerLines", first_lines(30), "has 30 lines, 36 needed: line 31 (range of gun 6) is missing"},
        BrokenCatalogue{"Empty", "", "has 1 line, 36 needed: line 2 (damage of gun 1) is missing"},
        BrokenCatalogue{"ShortLine", with_line(16, "1, 2, 3"),
                        "line 17 (force of gun 4) has 3 fields, 5 needed: field 4 (level 3) is missing"},
        BrokenCatalogue{"NotAnInteger", with_line(5, "10, 20, 3O, 40, 50"),
                        "line 6 (damage of gun 5), field 3 (level 2): \"3O\" is not an integer"},
        BrokenCatalogue{"RealNumber", with_line(30, "1, 2, 3, 4.5, 5"),
                        "line 31 (range of gun 6), field 4 (level 3): \"4.5\" is not an integer"},
        BrokenCatalogue{"EmptyField", with_line(35, "1, 2, , 4, 5"),
                        "line 36 (range of gun 11), field 3 (level 2) is empty"},
        BrokenCatalogue{"TrailingComma", with_line(0, "1, 2, 3, 4, 5,"),
                        "line 1 (damage of gun 0), field 6 (level 5) is empty"},
        BrokenCatalogue{"BeyondThirtyTwoBits", with_line(12, "1, 2, 3, 4, 2147483648"),
                        "line 13 (force of gun 0), field 5 (level 4): \"2147483648\" is not an integer"},
        BrokenCatalogue{"EmptyLine", with_line(3, ""), "line 4 (damage of gun 3), field 1 (level 0) is empty"}),
    [](const auto& info) { return info.param.what; });

// Through the menu: the refusal is one log line when the menu loads, and the menu runs
// on with every stat at 0.
TEST_F(MenuFixture, BrokenCatalogueLeavesEveryStatAtZeroAndOneLogLine) {
    // Added before load(), because the menu reads the catalogue while it loads.
    texts.add_text("guns.txt", with_line(16, "1, 2, 3"));
    // Static fields outlive a scene, so a value left by an earlier menu could linger. The 77 shows
    // that a refused catalogue overwrites it with 0.
    HandelTextFile::FGunDamage = 77;
    load();
    std::vector<std::string> refusals;
    for (const auto& l : log.lines())
        if (l.find("gun catalogue") != std::string::npos) refusals.push_back(l);
    // Counted rather than looked up with contains(), which would also pass if the refusal were
    // logged twice.
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find("/Menu: HandelTextFile: gun catalogue \"guns.txt\" refused: line 17 (force of gun 4) "
                               "has 3 fields, 5 needed: field 4 (level 3) is missing; every gun's stats read 0"),
              std::string::npos)
        << refusals[0];
    EXPECT_EQ(HandelTextFile::FGunDamage, 0);
    EXPECT_EQ(HandelTextFile::FGunForce, 0);
    EXPECT_EQ(HandelTextFile::FGunRange, 0);
    // Gun 6 is not on the broken line, yet its bars must stay empty too.
    display(6);
    armory().startLevel();
    frame(3);
    EXPECT_EQ(bar("DamageBar"), 0);
    EXPECT_EQ(bar("ForceBar"), 0);
    EXPECT_EQ(bar("RangeBar"), 0);
    EXPECT_EQ(armory().linesInFile.size(), 37u);  // the last line feed ends an empty line
}

TEST_F(MenuFixture, MissingCatalogueFileIsOneLogLine) {
    auto scene = menu_scene();
    // A well-formed path to a text that does not exist passes scene preparation and only costs a
    // log line. A path that leaves the content folder, as in the next test, already fails there.
    component(scene, "Menu", "HandelTextFile")["GunUpgradeData"] = "guns/none.txt";
    load(scene);
    EXPECT_TRUE(log.contains("gun catalogue \"guns/none.txt\": no such text; every gun's stats read 0"));
    EXPECT_EQ(bar("DamageBar"), 0);
}

TEST_F(MenuFixture, CatalogueOutsideTheContentFolderIsALoadError) {
    // Four forms are refused: an absolute path, a leading "..", a ".." that climbs out after going
    // down ("guns/../../x.txt" goes one folder down and two up), and a backslash.
    for (const char* path : {"/etc/passwd", "../guns.txt", "guns/../../x.txt", "guns\\x.txt"}) {
        auto scene = menu_scene();
        component(scene, "Menu", "HandelTextFile")["GunUpgradeData"] = path;
        std::vector<std::string> errors;
        EXPECT_FALSE(lib.prepare_scene_text(scene.dump(), "menu.json", errors)) << path;
        // ASSERT, because errors[0] is read next and must exist.
        ASSERT_FALSE(errors.empty()) << path;
        EXPECT_NE(errors[0].find("HandelTextFile.GunUpgradeData"), std::string::npos) << errors[0];
    }
}

TEST_F(MenuFixture, CrLfCatalogueHandsOverTheSameValues) {
    // Damage at level 2, range at level 4 and force left unset at level 0: three different levels,
    // so a value taken from the wrong key would be noticed.
    store.set_int("UpgradeDamageValue0", 2);
    store.set_int("UpgradeRangeValue0", 4);
    texts.add_text("guns.txt", test_catalogue("\r\n"));
    load();
    EXPECT_EQ(HandelTextFile::FGunDamage, test_stat(0, 0, 2));
    EXPECT_EQ(HandelTextFile::FGunForce, test_stat(1, 0, 0));
    EXPECT_EQ(HandelTextFile::FGunRange, static_cast<float>(test_stat(2, 0, 4)));
    EXPECT_EQ(armory().linesInFile[0].back(), '\r');  // nothing is trimmed
}

TEST_F(MenuFixture, FolderFilesAreReadThroughTheTextFiles) {
    // The shipped catalogue, from the content folder of the source tree.
    TextFiles folder(FH_SOURCE_DIR "/content");
    std::string text;
    // read returns an empty string on success and a message otherwise; the contents come back
    // through the second argument.
    ASSERT_EQ(folder.read("guns.txt", text), "");
    GunCatalogue c;
    ASSERT_EQ(c.parse(GunCatalogue::split_lines(text)), "");
    for (Table t : tables)
        for (int gun = 0; gun < 12; ++gun)
            for (int level = 1; level < 5; ++level) {
                // Each level must be strictly higher than the one below. Starting at level 1 keeps
                // level - 1 valid, which makes four comparisons for each of the 36 lines.
                int lower = 0, higher = 0;
                ASSERT_TRUE(c.value(gun, t, level - 1, lower));
                ASSERT_TRUE(c.value(gun, t, level, higher));
                EXPECT_LT(lower, higher) << GunCatalogue::table_name(t) << " of gun " << gun << " at level " << level;
            }
    // Snipers reach furthest, shotguns push hardest.
    int sniper_range = 0, shotgun_range = 0, sniper_force = 0, shotgun_force = 0;
    // Gun 0 is the first sniper and gun 8 the first shotgun, as each category has four guns. Level
    // 0 compares them before any upgrade.
    c.value(0, Table::range, 0, sniper_range);
    c.value(8, Table::range, 0, shotgun_range);
    c.value(0, Table::force, 0, sniper_force);
    c.value(8, Table::force, 0, shotgun_force);
    EXPECT_GT(sniper_range, shotgun_range);
    EXPECT_GT(shotgun_force, sniper_force);

    EXPECT_NE(folder.read("missing.txt", text), "");
    EXPECT_NE(folder.read("../CMakeLists.txt", text), "");
}

TEST(GunCatalogueTest, AByteOrderMarkBeforeTheFirstLineIsAccepted) {
    GunCatalogue c;
    // These three bytes are the UTF-8 byte order mark. Left in place they would be part of the
    // first field, which would then not read as an integer.
    ASSERT_EQ(c.parse(GunCatalogue::split_lines("\xEF\xBB\xBF" + test_catalogue())), "");
    int v = 0;
    ASSERT_TRUE(c.value(0, Table::damage, 0, v));
    EXPECT_EQ(v, test_stat(0, 0, 0));
}

TEST(GunCatalogueTest, RangesReadNoLongerThanAShotCanReach) {
    GunCatalogue c;
    // Index 24 is the first range line, gun 0. Values are brought into 0 to longest_ray:
    // 2147483647 and 400000 come down to the limit, 346410 and 5 pass unchanged, and -3 becomes 0.
    // None of them is a reason to refuse the text.
    ASSERT_EQ(c.parse(GunCatalogue::split_lines(with_line(24, "2147483647, 400000, 346410, 5, -3"))), "");
    const int longest = static_cast<int>(longest_ray);
    int v = 0;
    for (auto [level, want] : {std::pair{0, longest}, {1, longest}, {2, 346410}, {3, 5}, {4, 0}}) {
        ASSERT_TRUE(c.value(0, Table::range, level, v));
        EXPECT_EQ(v, want) << "level " << level;
    }
    // Damage and force are not distances.
    ASSERT_EQ(c.parse(GunCatalogue::split_lines(with_line(0, "2147483647, 1, 2, 3, 4"))), "");
    ASSERT_TRUE(c.value(0, Table::damage, 0, v));
    // The number that was cut down on the range line comes through whole here. It is also the
    // largest a field may hold.
    EXPECT_EQ(v, 2147483647);
}

TEST(TextFilesTest, ACatalogueLinkedFromOutsideTheContentFolderIsNotRead) {
    namespace fs = std::filesystem;
    // mkdtemp writes the real name over the six X in place, so it needs a writable string, and dir
    // may be taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "fh-texts-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "content" / "guns");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(dir / "secret.txt") << test_catalogue();
    std::ofstream(dir / "content" / "guns" / "real.txt") << test_catalogue();
    fs::create_symlink(dir / "secret.txt", dir / "content" / "guns.txt");
    // A linked folder: "up/secret.txt" holds no ".." and still ends above the content folder, so
    // the check has to follow links and not just look at the path's text.
    fs::create_symlink(dir, dir / "content" / "up");
    // A relative target is resolved from the link's own folder, so this one stays inside content
    // and must remain readable.
    fs::create_symlink("guns/real.txt", dir / "content" / "inside.txt");

    TextFiles folder(dir / "content");
    std::string text;
    EXPECT_NE(folder.read("guns.txt", text).find("leads outside the content folder"), std::string::npos);
    EXPECT_NE(folder.read("up/secret.txt", text).find("leads outside the content folder"), std::string::npos);
    // Neither refusal may hand over any of the contents.
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(folder.read("inside.txt", text), "");
    EXPECT_EQ(text, test_catalogue());
    // remove_all deletes links without following them, so "up", which points back at its own
    // parent folder, causes no loop.
    fs::remove_all(dir);
}
