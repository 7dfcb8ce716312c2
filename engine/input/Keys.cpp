/*
 * Translates key and axis names to enum values and back through constant tables. The tables are
 * indexed by the enum's number, so finding a name's value is a scan that returns the matching
 * position, and finding a value's name is a plain index. The caller's spelling is folded during
 * the comparison, with no copy made.
 */
#include "engine/input/Keys.h"

#include <array>

namespace fh {

namespace {

struct Name {
    std::string_view shown;    // as printed
    std::string_view compact;  // lower case, no separators
};

// Entry i belongs to the Key with value i, so the order must follow the enum: "a" to "z" fill 0 to
// 25 and "0" sits at 26, the value of Key::digit0. A key added to the enum needs its entry at the
// same place. A missing entry would leave an empty compact name at the end, which an empty input
// would match.
constexpr std::array<Name, key_count> key_names = {{
    {"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}, {"e", "e"}, {"f", "f"}, {"g", "g"}, {"h", "h"},
    {"i", "i"}, {"j", "j"}, {"k", "k"}, {"l", "l"}, {"m", "m"}, {"n", "n"}, {"o", "o"}, {"p", "p"},
    {"q", "q"}, {"r", "r"}, {"s", "s"}, {"t", "t"}, {"u", "u"}, {"v", "v"}, {"w", "w"}, {"x", "x"},
    {"y", "y"}, {"z", "z"},
    {"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"},
    {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"}, {"9", "9"},
    {"escape", "escape"}, {"space", "space"}, {"enter", "enter"}, {"tab", "tab"},
    {"backspace", "backspace"}, {"delete", "delete"},
    {"left shift", "leftshift"}, {"right shift", "rightshift"}, {"left ctrl", "leftctrl"},
    {"right ctrl", "rightctrl"}, {"left alt", "leftalt"}, {"right alt", "rightalt"},
    {"up", "up"}, {"down", "down"}, {"left", "left"}, {"right", "right"},
    {"f1", "f1"}, {"f2", "f2"}, {"f3", "f3"}, {"f4", "f4"}, {"f5", "f5"}, {"f6", "f6"},
    {"f7", "f7"}, {"f8", "f8"}, {"f9", "f9"}, {"f10", "f10"}, {"f11", "f11"}, {"f12", "f12"},
}};

struct Alias {
    std::string_view compact;
    Key key;
};
// Extra spellings for lookup only; key_name doesn't return them. matches folds just the caller's
// side, so these must be written in lower case without separators.
constexpr Alias key_aliases[] = {
    {"esc", Key::escape},          {"return", Key::enter},           {"del", Key::del},
    {"leftcontrol", Key::left_ctrl}, {"rightcontrol", Key::right_ctrl}, {"uparrow", Key::up},
    {"downarrow", Key::down},      {"leftarrow", Key::left},         {"rightarrow", Key::right},
};

constexpr std::array<Name, axis_count> axis_names = {{
    {"Mouse X", "mousex"},
    {"Mouse Y", "mousey"},
    {"Mouse ScrollWheel", "mousescrollwheel"},
    {"Horizontal", "horizontal"},
    {"Vertical", "vertical"},
}};

// Compares name, folded to the compact form, with a compact name; no allocation.
bool matches(std::string_view name, std::string_view compact) {
    // k counts the characters of compact matched so far. "Left_Shift" skips the underscore and
    // ends with k at 9, the length of "leftshift"; "left" ends at 4 and so fails the final length
    // test.
    size_t k = 0;
    for (char ch : name) {
        if (ch == ' ' || ch == '_' || ch == '-') continue;
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (k >= compact.size() || compact[k] != ch) return false;
        ++k;
    }
    return k == compact.size();
}

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
    for (int i = 0; i < key_count; ++i)
        if (matches(name, key_names[i].compact)) return static_cast<Key>(i);
    for (const Alias& a : key_aliases)
        if (matches(name, a.compact)) return a.key;
    return std::nullopt;
}

std::string_view key_name(Key k) {
    int i = static_cast<int>(k);
    // Key::count and values cast from beyond it give "none" instead of reading past the table.
    return i >= 0 && i < key_count ? key_names[i].shown : std::string_view("none");
}

std::optional<Axis> axis_from_name(std::string_view name) {
    // Axes have no aliases: "mouse-x" folds to "mousex" and is found, while "scroll" matches
    // nothing.
    for (int i = 0; i < axis_count; ++i)
        if (matches(name, axis_names[i].compact)) return static_cast<Axis>(i);
    return std::nullopt;
}

std::string_view axis_name(Axis a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < axis_count ? axis_names[i].shown : std::string_view("none");
}

}  // namespace fh
