#pragma once
// The gun catalogue, read once when the menu loads: for each of the twelve guns a
// damage, a force and a range line, each a comma-separated list of integers, one a
// upgrade level. Line g is gun g's damage, line 12 + g its force, line 24 + g its range;
// lines from 36 on are not read. A range reads as at most the longest ray (the world's
// corner to corner) and at least 0. A byte order mark before line 1 is skipped.
//
// A text that breaks this layout (fewer than 36 lines, a line with fewer than five
// fields, a field that is not a 32-bit integer) is refused as a whole: every value then
// reads 0, so the menu goes on with flat bars and weak guns rather than half a table.

#include <string>
#include <string_view>
#include <vector>

namespace fh {

class GunCatalogue {
public:
    static constexpr int gun_count = 12;
    static constexpr int line_count = 36;
    static constexpr int min_levels = 5;  // levels 0-4 are reachable

    enum class Table { damage = 0, force = 12, range = 24 };

    // Split at every line feed; nothing is trimmed, empty lines count.
    static std::vector<std::string> split_lines(std::string_view text);

    // Parses the lines. Returns "" when they hold the layout; otherwise what is wrong,
    // naming the line and field (1-based, as an editor counts), and the catalogue is
    // left refused.
    std::string parse(const std::vector<std::string>& lines);
    void clear() { values_.clear(); }

    bool accepted() const { return !values_.empty(); }
    // Fields on the gun's line of the table (0 while refused).
    int levels(int gun, Table table) const;
    // The value at an upgrade level. False, with out untouched, when the gun or the level
    // lies outside the catalogue. A refused catalogue reads 0 for every gun in 0-11.
    bool value(int gun, Table table, int level, int& out) const;

    static const char* table_name(Table t);

private:
    std::vector<std::vector<int>> values_;  // line_count lines when accepted
};

}  // namespace fh
