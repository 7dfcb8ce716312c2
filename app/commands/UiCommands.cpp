/*
 * Drives widgets from the console: it presses buttons, reads laid-out rectangles, sets the safe
 * area, plays a loss of focus and drags. The commands find their object by path or their layout
 * system in the console's world, and refuse with a reason when it is not there. Drags alone carry
 * state from one command to the next, in a router that lives as long as the command does.
 */
#include "app/commands/UiCommands.h"

#include <memory>

#include "app/Console.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/DragRouter.h"

namespace fh {

void add_ui_commands(Console& console) {
    console.add_command("click", "click PATH", [](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 1) return c.error("usage: click PATH");
        SceneObject* o = c.object_at(a[0]);
        if (!o) return false;
        auto* button = o->get_component<Button>();
        if (!button) return c.error("click " + a[0] + ": no Button there");
        // The three tests from here on stand in for what would stop a real press, each with its
        // own message; click() runs after they have passed.
        if (!button->interactable) return c.error("click " + a[0] + ": refused, the button is not interactable");
        if (!button->active_and_enabled())
            return c.error("click " + a[0] + ": refused, the button is inactive or disabled");
        if (!CanvasGroup::allows_interaction(*o))
            return c.error("click " + a[0] + ": refused, a canvas group over it is not interactable");
        Button::ClickResult r = button->click();
        // The singular is for exactly one, so a button with no bindings prints "0 bindings ran"
        // and still succeeds.
        std::string line = "click " + a[0] + ": " + std::to_string(r.ran) + (r.ran == 1 ? " binding ran" : " bindings ran");
        if (r.skipped > 0) line += ", " + std::to_string(r.skipped) + " skipped (see the log)";
        c.print(line);
        return true;
    });

    console.add_command("rect", "rect PATH", [](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 1) return c.error("usage: rect PATH");
        SceneObject* o = c.object_at(a[0]);
        if (!o) return false;
        auto* layout = c.world().find_system<ScreenLayout>();
        if (!layout) return c.error("rect: this run has no screen layout");
        // The result is empty for an object that is under no canvas, so it is tested before its
        // figures are read.
        const auto r = layout->rect_of(*o);
        if (!r) return c.error("rect " + a[0] + ": not under a canvas");
        c.print(a[0] + " rect = (" + format_float(r->x) + ", " + format_float(r->y) + ", " + format_float(r->width) +
                ", " + format_float(r->height) + ")");
        return true;
    });

    console.add_command("safe-area", "safe-area LEFT RIGHT BOTTOM TOP", [](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 4) return c.error("usage: safe-area LEFT RIGHT BOTTOM TOP (pixels kept clear at each edge)");
        auto* layout = c.world().find_system<ScreenLayout>();
        if (!layout) return c.error("safe-area: this run has no screen layout");
        float edge[4];
        // The four insets are gathered first and set together after the loop, so a bad or negative
        // one leaves the safe area unchanged.
        for (int i = 0; i < 4; ++i) {
            Value v;
            if (!c.parse_value(a[static_cast<size_t>(i)], ValueKind::real, ValueKind::none, v)) return false;
            edge[i] = v.as_float();
            if (edge[i] < 0) return c.error("safe-area: an inset of " + a[static_cast<size_t>(i)] + " is refused");
        }
        layout->set_safe_area({edge[0], edge[1], edge[2], edge[3]});
        return true;
    });
    console.add_command("focus-lost", "focus-lost", [](Console& c, const Console::Args& a, std::string_view) {
        if (!a.empty()) return c.error("usage: focus-lost");
        // Returns how many buttons were pressed; none is a success too.
        const int n = Button::press_for_focus_loss(c.world());
        c.print("focus-lost: " + std::to_string(n) + (n == 1 ? " button pressed" : " buttons pressed"));
        return true;
    });

    // One drag at a time, as with one pointer.
    auto router = std::make_shared<DragRouter>();
    // The shared pointer gives copies of this callback the same router, so "move" and "end" find
    // the drag that an earlier "begin" started.
    console.add_command("drag", "drag PATH begin|move|end Y", [router](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 3 || (a[1] != "begin" && a[1] != "move" && a[1] != "end"))
            return c.error("usage: drag PATH begin|move|end Y");
        Value y;
        if (!c.parse_value(a[2], ValueKind::real, ValueKind::none, y)) return false;
        SceneObject* o = c.object_at(a[0]);
        if (!o) return false;
        // The drag commands take just a height, so x stays 0.
        Vec2 at{0, y.as_float()};
        std::string why;
        if (a[1] == "begin") {
            // The router answers with an empty string on success, else with the reason. A "begin"
            // goes to it even when a drag is under way, so the router decides about that case.
            why = router->begin(*o, at);
        } else if (router->widget() != o) {
            // "move" and "end" must name the widget being dragged; another path is refused and the
            // drag goes on untouched.
            why = router->widget() ? "the drag in progress is of " + router->widget()->path() : "no drag in progress";
        } else {
            why = a[1] == "move" ? router->move(at) : router->end(at);
        }
        if (!why.empty()) return c.error("drag " + a[0] + " " + a[1] + ": " + why);
        return true;
    });
}

}  // namespace fh
