/*
 * Turns a press on a button into calls of named operations on other objects. click() pairs the
 * authored lists by index; for each binding prepare() finds the target's component with that
 * operation, and read_argument() turns the text into a Value of the kind it takes, just before the
 * call. hold() works through its own two lists with a bool and doesn't use prepare(). on_enable()
 * puts the click bindings through prepare() without calling anything, so mistakes reach the log
 * without a click. press_for_focus_loss() presses through click() too.
 */
#include "engine/ui/Button.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace fh {

const TypeInfo& Button::static_type() {
    return define_type<Button>("Button", [](auto& t) {
        t.template base<Component>();
        t.field("normal_sprite", &Button::normal_sprite);
        t.field("pressed_sprite", &Button::pressed_sprite);
        t.field("disabled_sprite", &Button::disabled_sprite);
        t.field("interactable", &Button::interactable);
        t.field("press_on_focus_loss", &Button::press_on_focus_loss);
        t.field("click_targets", &Button::click_targets);
        t.field("click_ops", &Button::click_ops);
        t.field("click_args", &Button::click_args);
        t.field("hold_targets", &Button::hold_targets);
        t.field("hold_ops", &Button::hold_ops);
    });
}

namespace {

// The whole text must be the number: "12" reads, while "12px" stops at the p and fails, as do "",
// a leading space and a value too large for N.
template <class N>
bool read_number(const std::string& s, N& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The authored argument text as an argument of the given kind; "" or what is wrong.
std::string read_argument(const World& world, ValueKind kind, const std::string& text, Value& out) {
    switch (kind) {
        case ValueKind::none:
            if (!text.empty()) return "the operation takes no argument, got \"" + text + "\"";
            out = Value();
            return "";
        case ValueKind::boolean:
            if (text.empty() || text == "false" || text == "0") out = false;
            else if (text == "true" || text == "1") out = true;
            else return "expected true or false, got \"" + text + "\"";
            return "";
        case ValueKind::integer: {
            int v = 0;
            // Empty text skips the parse and leaves v at 0. "1.5" is refused, because parsing an
            // int stops at the point.
            if (!text.empty() && !read_number(text, v)) return "expected an integer, got \"" + text + "\"";
            out = v;
            return "";
        }
        case ValueKind::real: {
            float v = 0;
            // from_chars accepts "inf" and "nan" for a float, so the finite check has to turn them
            // away.
            if (!text.empty() && (!read_number(text, v) || !std::isfinite(v)))
                return "expected a number, got \"" + text + "\"";
            out = v;
            return "";
        }
        case ValueKind::text:
            out = text;
            return "";
        case ValueKind::object: {
            if (text.empty()) {
                out = Value();
                return "";
            }
            SceneObject* o = world.find_path(text);
            if (!o) return "no object at " + text;
            out = Value(o);
            return "";
        }
        default:
            return std::string("operations cannot take ") + kind_name(kind);
    }
}

}  // namespace

void Button::add_binding(SceneObject* target, std::string op, std::string arg) {
    // Keep the three lists side by side, whatever was authored before.
    size_t n = binding_count();
    // Padding or cutting all three to n gives the new binding one index everywhere. With 1 target,
    // 2 ops and no args, n is 2 and the new entries all land at index 2. Args beyond n belong to
    // no binding and are dropped.
    click_targets.resize(n);
    click_ops.resize(n);
    click_args.resize(n);
    click_targets.push_back(target);
    click_ops.push_back(std::move(op));
    click_args.push_back(std::move(arg));
}

namespace {

struct Bindings {
    const std::vector<ObjectRef>& targets;
    const std::vector<std::string>& ops;
    const std::vector<std::string>& args;
    // The longer list counts, so a binding with only a target or only an operation is still
    // visited and reported by prepare().
    size_t count() const { return std::max(targets.size(), ops.size()); }
};

// "" when binding i can run now; otherwise what stops it.
std::string prepare(const World& world, const Bindings& b, size_t i, Component*& receiver, const OpInfo*& op,
                    Value& arg) {
    receiver = nullptr;
    op = nullptr;
    if (i >= b.ops.size() || b.ops[i].empty()) return "no operation named";
    if (i >= b.targets.size() || !b.targets[i]) return "no target object";
    SceneObject& target = *b.targets[i];
    // The first component with the operation wins. op is overwritten on each pass and ends null
    // when none matches, so receiver tells whether one was found.
    for (auto& c : target.components())
        if ((op = c->type_info().find_op(b.ops[i]))) {
            receiver = c.get();
            break;
        }
    if (!receiver) return "nothing on " + target.path() + " has the operation " + b.ops[i];
    static const std::string none;
    return read_argument(world, op->argument, i < b.args.size() ? b.args[i] : none, arg);
}

}  // namespace

Button::ClickResult Button::click() {
    ClickResult result;
    if (!usable()) return result;
    result.accepted = true;
    World& world = this->world();
    // Read before the loop, since the log lines below may be written after a binding has destroyed
    // this button.
    const std::string where = object().path();
    // Copies: a binding may change this button's bindings, or destroy it at once.
    const auto targets = click_targets;
    const auto ops = click_ops;
    const auto args = click_args;
    const Bindings b{targets, ops, args};
    for (size_t i = 0; i < b.count(); ++i) {
        Component* receiver = nullptr;
        const OpInfo* op = nullptr;
        Value arg;
        // Prepared one at a time, not all up front, so binding 1 is checked against the scene as
        // binding 0 left it.
        std::string why = prepare(world, b, i, receiver, op, arg);
        if (!why.empty()) {
            log_line(where + ": Button: binding " + std::to_string(i) + " skipped: " + why);
            ++result.skipped;
            continue;
        }
        op->call(*receiver, arg);
        ++result.ran;
    }
    return result;
}

int Button::hold(bool down) {
    // Only a press is tested. A release goes through even if the button was disabled meanwhile, or
    // an operation that got true would never get its false.
    if (down && !usable()) return 0;
    const std::string where = object().path();
    const auto targets = hold_targets;  // a binding may change them
    const auto ops = hold_ops;
    int ran = 0;
    for (size_t i = 0; i < ops.size(); ++i) {
        SceneObject* target = i < targets.size() ? targets[i].get() : nullptr;
        if (!target) {
            log_line(where + ": Button: hold binding " + std::to_string(i) + " skipped: no target object");
            continue;
        }
        Component* receiver = nullptr;
        const OpInfo* op = nullptr;
        for (auto& c : target->components())
            if ((op = c->type_info().find_op(ops[i]))) {
                receiver = c.get();
                break;
            }
        // The first component with the operation decides: if its argument is not a bool, later
        // components are not tried.
        if (!receiver || op->argument != ValueKind::boolean) {
            log_line(where + ": Button: hold binding " + std::to_string(i) + " skipped: nothing on " + target->path() +
                     " has the operation " + ops[i] + " taking true or false");
            continue;
        }
        op->call(*receiver, Value(down));
        ++ran;
    }
    return ran;
}

bool Button::usable() const {
    return interactable && active_and_enabled() && CanvasGroup::allows_interaction(object());
}

int Button::press_for_focus_loss(World& world) {
    if (world.clock().scale() <= 0) return 0;  // already stopped: nothing runs to pause
    // Gathered first: a press may open panels or change the scene.
    std::vector<Ref<Button>> due;
    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        auto* b = o->get_component<Button>();
        if (b && b->press_on_focus_loss && b->usable() && CanvasGroup::alpha_of(*o) > 0) due.emplace_back(b);
    }
    int pressed = 0;
    // An earlier press may have destroyed this button or made it unusable. The reference is tested
    // again, and click() repeats the usable() check, so such a button isn't counted.
    for (const Ref<Button>& b : due)
        if (b && b->click().accepted) ++pressed;
    return pressed;
}

// Looks at interactable alone, not usable(): a button shut by a canvas group keeps its normal or
// pressed sprite.
const std::string& Button::sprite_for(bool held_down) const {
    if (!interactable) return disabled_sprite;
    if (held_down && !pressed_sprite.empty()) return pressed_sprite;
    return normal_sprite;
}

void Button::on_enable() {
    // The check runs on the first enable only, so a button switched on and off doesn't repeat its
    // log lines.
    if (checked_) return;
    checked_ = true;
    const std::string where = object().path() + ": Button: ";
    if (click_targets.size() != click_ops.size())
        log_line(where + std::to_string(click_targets.size()) + " click_targets but " +
                 std::to_string(click_ops.size()) + " click_ops");
    // Only surplus args are reported; missing ones are legal and read as empty.
    if (click_args.size() > binding_count())
        log_line(where + std::to_string(click_args.size()) + " click_args for " + std::to_string(binding_count()) +
                 " bindings");
    for (size_t i = 0; i < binding_count(); ++i) {
        Component* receiver;
        const OpInfo* op;
        Value arg;
        // Run for its message alone; receiver, op and arg are discarded, and click() prepares the
        // binding afresh.
        std::string why = prepare(world(), {click_targets, click_ops, click_args}, i, receiver, op, arg);
        if (!why.empty()) log_line(where + "binding " + std::to_string(i) + ": " + why);
    }
}

}  // namespace fh
