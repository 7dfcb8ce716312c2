#pragma once
// Key and axis names. Names match without regard to case, spaces, '_' or '-':
// "Escape", "escape" and "ESC" are one key, "left shift", "LeftShift" and "left_shift" another.

#include <optional>
#include <string_view>

namespace fh {

enum class Key : unsigned char {
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9,
    escape, space, enter, tab, backspace, del,
    left_shift, right_shift, left_ctrl, right_ctrl, left_alt, right_alt,
    up, down, left, right,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    count
};
constexpr int key_count = static_cast<int>(Key::count);

enum class Axis : unsigned char { mouse_x, mouse_y, mouse_scroll_wheel, horizontal, vertical, count };
constexpr int axis_count = static_cast<int>(Axis::count);

std::optional<Key> key_from_name(std::string_view name);
std::string_view key_name(Key k);  // "left shift", "escape", "a"

std::optional<Axis> axis_from_name(std::string_view name);
std::string_view axis_name(Axis a);  // "Mouse X", "Horizontal"
// Mouse axes are frame deltas: they read 0 in a frame nobody set them.
constexpr bool is_mouse_axis(Axis a) { return a == Axis::mouse_x || a == Axis::mouse_y || a == Axis::mouse_scroll_wheel; }

}  // namespace fh
