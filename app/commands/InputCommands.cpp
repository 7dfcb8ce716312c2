/*
 * Lets console lines stand in for keys, axes, touches and the mouse. Each command checks its words
 * and numbers, asks for the scripted part of the run's input source, and passes the change on to
 * it. Where that part answers with a reason, the reason becomes the console error. A run whose
 * input has no scripted part refuses these commands.
 */
#include "app/commands/InputCommands.h"

#include "app/Console.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace fh {

namespace {

// Words before the last one, as one name: "left shift" and "Mouse X" need no quotes.
std::string name_of(const Console::Args& a) {
    std::string name;
    // For "key left shift down" the words are left, shift and down; the loop stops before down and
    // gives "left shift". Adding 1 to i, rather than taking 1 from the size, keeps an empty list
    // from wrapping round.
    for (size_t i = 0; i + 1 < a.size(); ++i) name += (i ? " " : "") + a[i];
    return name;
}

ScriptedInput* scripted(Console& c, InputSystem& input, const char* command) {
    // Null when there is no source or the source has no scripted part. The error is printed here,
    // so callers only return false.
    ScriptedInput* s = input.source() ? input.source()->scripted_part() : nullptr;
    if (!s) c.error(std::string(command) + ": input comes from the devices in this run, not from the console");
    return s;
}

}  // namespace

void add_input_commands(Console& console, InputSystem& input) {
    InputSystem* in = &input;
    console.add_command("key", "key NAME down|up", [in](Console& c, const Console::Args& a, std::string_view) {
        // At least two words are needed, so the name in front of the last one is never missing.
        if (a.size() < 2 || (a.back() != "down" && a.back() != "up")) return c.error("usage: key NAME down|up");
        ScriptedInput* s = scripted(c, *in, "key");
        if (!s) return false;
        std::string name = name_of(a);
        std::string why = a.back() == "down" ? s->key_down(name) : s->key_up(name);
        if (!why.empty()) return c.error("key: " + why);
        return true;
    });
    console.add_command("axis", "axis NAME VALUE", [in](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() < 2) return c.error("usage: axis NAME VALUE");
        Value v;
        if (!c.parse_value(a.back(), ValueKind::real, ValueKind::none, v)) return false;
        ScriptedInput* s = scripted(c, *in, "axis");
        if (!s) return false;
        std::string why = s->set_axis(name_of(a), v.as_float());
        if (!why.empty()) return c.error("axis: " + why);
        return true;
    });
    console.add_command("touch", "touch X Y begin|move|end [ID]", [in](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() < 3 || a.size() > 4 || (a[2] != "begin" && a[2] != "move" && a[2] != "end"))
            return c.error("usage: touch X Y begin|move|end [ID]");
        // Without an ID the touch is number 0. To follow one finger, its begin, move and end must
        // carry the same number, and two fingers at once need different ones.
        Value x, y, id = 0;
        if (!c.parse_value(a[0], ValueKind::real, ValueKind::none, x) ||
            !c.parse_value(a[1], ValueKind::real, ValueKind::none, y))
            return false;
        if (a.size() == 4 && !c.parse_value(a[3], ValueKind::integer, ValueKind::none, id)) return false;
        // The kind is checked again after parsing, so that as_int is only asked of a whole number.
        if (id.kind() != ValueKind::integer) return c.error("touch: the id is a number");
        ScriptedInput* s = scripted(c, *in, "touch");
        if (!s) return false;
        Vec2 at{x.as_float(), y.as_float()};
        int n = id.as_int();
        std::string why = a[2] == "begin" ? s->touch_begin(at, n) : a[2] == "move" ? s->touch_move(at, n) : s->touch_end(at, n);
        if (!why.empty()) return c.error("touch: " + why);
        return true;
    });
    // The mouse as a window has it; from then on touches no longer move the pointer.
    console.add_command("pointer", "pointer X Y down|up|move", [in](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 3 || (a[2] != "down" && a[2] != "up" && a[2] != "move"))
            return c.error("usage: pointer X Y down|up|move");
        Value x, y;
        if (!c.parse_value(a[0], ValueKind::real, ValueKind::none, x) ||
            !c.parse_value(a[1], ValueKind::real, ValueKind::none, y))
            return false;
        ScriptedInput* s = scripted(c, *in, "pointer");
        if (!s) return false;
        using P = ScriptedInput::PointerChange;
        // The usage check has left three possible words, so what is neither down nor up is move.
        // Unlike the touch calls, this one gives no reason back to check.
        s->pointer(a[2] == "down" ? P::down : a[2] == "up" ? P::up : P::move, {x.as_float(), y.as_float()});
        return true;
    });
}

}  // namespace fh
