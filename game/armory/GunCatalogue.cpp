/*
 * Turns comma-separated text into integers and answers lookups in them. split_lines cuts the text,
 * parse checks it and keeps the values only when all needed lines pass, and levels and value read
 * them. A line holds one table of one gun with a field per level, so its index is the table's
 * enumerator plus the gun number.
 */
#include "game/armory/GunCatalogue.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Math.h"

namespace fh {

namespace {

// Line feed is left out, as split_lines has already cut the text there.
bool is_space(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && is_space(s[b])) ++b;
    while (e > b && is_space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A decimal 32-bit integer with white space around it (a CR left by CR-LF is white space).
bool parse_int(std::string_view text, int& out) {
    std::string_view field = trimmed(text);
    size_t b = 0, e = field.size();
    // from_chars accepts no plus sign, so it is skipped here. Without the second test "+-5" would
    // pass as -5.
    if (b < e && field[b] == '+') {
        ++b;
        if (b < e && field[b] == '-') return false;
    }
    if (b == e) return false;
    const char* first = field.data() + b;
    const char* last = field.data() + e;
    auto [ptr, ec] = std::from_chars(first, last, out);
    // Both tests are needed: "12a" stops before the end, and a number too large for an int sets
    // the error code.
    return ec == std::errc() && ptr == last;
}

std::string line_label(int line) {
    // line is 0-based here; people count from 1.
    static constexpr GunCatalogue::Table tables[] = {GunCatalogue::Table::damage, GunCatalogue::Table::force,
                                                     GunCatalogue::Table::range};
    // The quotient gives the table and the remainder the gun: index gun_count is force of gun 0.
    // The index must be below line_count.
    auto t = tables[line / GunCatalogue::gun_count];
    return "line " + std::to_string(line + 1) + " (" + GunCatalogue::table_name(t) + " of gun " +
           std::to_string(line % GunCatalogue::gun_count) + ")";
}

std::string field_label(int field) {
    return "field " + std::to_string(field + 1) + " (level " + std::to_string(field) + ")";
}

}  // namespace

// A final line feed yields one more, empty line: "a\nb\n" gives "a", "b" and "". A CR stays on its
// line until parse trims the field.
std::vector<std::string> GunCatalogue::split_lines(std::string_view text) {
    // Editors on some systems start a text with a byte order mark; it is no field.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Returns an empty string on success, otherwise a message about the first problem. The old values
// go first, so a refused text leaves none of them behind.
std::string GunCatalogue::parse(const std::vector<std::string>& lines) {
    values_.clear();
    // The number of lines is also the 0-based index of the first missing one. Lines beyond
    // line_count are ignored.
    if (static_cast<int>(lines.size()) < line_count)
        return "has " + std::to_string(lines.size()) + (lines.size() == 1 ? " line, " : " lines, ") +
               std::to_string(line_count) + " needed: " + line_label(static_cast<int>(lines.size())) + " is missing";
    std::vector<std::vector<int>> values(line_count);
    for (int i = 0; i < line_count; ++i) {
        std::string_view line = lines[i];
        size_t start = 0;
        int field = 0;
        // A trailing comma opens one more field, so "5,7," is refused because field 3 is empty.
        for (;; ++field) {
            size_t end = line.find(',', start);
            std::string_view text =
                line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            int v = 0;
            if (!parse_int(text, v)) {
                std::string_view shown = trimmed(text);
                if (shown.empty()) return line_label(i) + ", " + field_label(field) + " is empty";
                return line_label(i) + ", " + field_label(field) + ": \"" + std::string(shown) + "\" is not an integer";
            }
            // A range is a shot's length: none reaches further than across the world.
            if (i >= static_cast<int>(Table::range)) v = std::clamp(v, 0, static_cast<int>(longest_ray));
            // By now a range of -5 has become 0, while a damage or force of -5 is kept as written.
            values[i].push_back(v);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (static_cast<int>(values[i].size()) < min_levels)
            return line_label(i) + " has " + std::to_string(values[i].size()) + " fields, " +
                   std::to_string(min_levels) + " needed: " + field_label(static_cast<int>(values[i].size())) +
                   " is missing";
    }
    // Stored only after the last line has passed, so a half-read catalogue is never visible.
    values_ = std::move(values);
    return "";
}

// Lines may differ in length, so the count holds for this gun and table only.
int GunCatalogue::levels(int gun, Table table) const {
    if (!accepted() || gun < 0 || gun >= gun_count) return 0;
    return static_cast<int>(values_[gun + static_cast<int>(table)].size());
}

// False means a gun or level out of range, and out is then untouched. Without an accepted
// catalogue a valid gun reads as 0 at any level, and the call still succeeds.
bool GunCatalogue::value(int gun, Table table, int level, int& out) const {
    if (gun < 0 || gun >= gun_count) return false;
    if (!accepted()) {
        out = 0;
        return true;
    }
    const auto& line = values_[gun + static_cast<int>(table)];
    if (level < 0 || level >= static_cast<int>(line.size())) return false;
    out = line[level];
    return true;
}

const char* GunCatalogue::table_name(Table t) {
    switch (t) {
        case Table::damage: return "damage";
        case Table::force: return "force";
        case Table::range: return "range";
    }
    return "?";
}

}  // namespace fh
