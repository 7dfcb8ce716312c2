/*
 * Turns lines of text into calls of named handlers that step, inspect and change a running world.
 * run feeds lines to run_line, which splits off the command's name, cuts the rest into words and
 * hands both the words and the raw rest to the handler found in commands_. Handlers reach objects,
 * components and values through the lookup and parse helpers, which print their own error and give
 * back null or false, so a handler just returns false after one fails. Values registered with
 * add_static are tried before the statics in the type registry.
 */
#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

namespace fh {

namespace {

// The whole text has to be the number: "12x", an empty text, a leading "+" and a value too large
// for the type are all refused. The same holds for parse_long.
bool parse_int(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_long(std::string_view s, long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// from_chars also reads "inf" and "nan", so the finite check is what keeps them out of fields,
// preferences and step counts.
bool parse_float(std::string_view s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A string is shown in quotes, which tells the string "5" from the number 5, and a stored "none"
// from the bare none that `pref get` prints for a missing key.
std::string format_pref(const PrefStore::Entry& e) {
    switch (e.type) {
        case PrefStore::Type::Int: return std::to_string(e.int_value);
        case PrefStore::Type::Float: return format_float(e.float_value);
        case PrefStore::Type::String: return "\"" + e.string_value + "\"";
    }
    return "none";
}

}  // namespace

std::vector<std::string> split_words(std::string_view line, std::string* error) {
    std::vector<std::string> out;
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        // As in a shell: a word runs to the next blank outside quotes. In quotes a backslash
        // before a quote or a backslash keeps that character; any other is kept as written.
        std::string word;
        // Quotes may open and close inside a word: a"b c"d is the one word ab cd, and "" gives an
        // empty word.
        bool quoted = false;
        for (; i < line.size() && (quoted || !blank(line[i])); ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (quoted && line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else {
                word += line[i];
            }
        }
        // An open quote takes in the rest of the line, and that word is still added. error is
        // written only in this case, so the caller must pass it in empty.
        if (quoted && error) *error = "a quote is not closed";
        out.push_back(std::move(word));
    }
    return out;
}

Console::Console(World& world, PrefStore& prefs, std::ostream& out) : world_(world), prefs_(prefs), out_(out) {
    add_builtin_commands();
}

// A name that is already there is replaced. The constructor adds the built-in commands first, so a
// later command of the same name takes their place.
void Console::add_command(std::string name, std::string usage, Handler handler) {
    commands_[std::move(name)] = {std::move(usage), std::move(handler)};
}

void Console::add_static(const std::string& type, StaticInfo info) {
    // The key has to be built before info is moved from, as it reads info.name.
    std::string key = type + "::" + info.name;
    statics_[std::move(key)] = std::move(info);
}

const StaticInfo* Console::find_static(std::string_view type, std::string_view name) const {
    std::string key;
    key.append(type).append("::").append(name);
    auto it = statics_.find(key);
    return it == statics_.end() ? nullptr : &it->second;
}

bool Console::has_statics_of(std::string_view type) const {
    std::string prefix;
    prefix.append(type).append("::");
    // The keys are sorted, so the first one not below "Type::" carries that prefix if one does at
    // all. The colons in the prefix keep "Audio" from matching "AudioSystem::master_volume".
    auto it = statics_.lower_bound(prefix);
    return it != statics_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// Flushed line by line, so a program reading through a pipe sees each answer before it sends the
// next command.
void Console::print(const std::string& line) { out_ << line << '\n' << std::flush; }

// The result is false in all cases, so that a handler can print and refuse in one `return
// c.error(...)`.
bool Console::error(const std::string& what) {
    out_ << "error (line " << line_number_ << "): " << what << '\n' << std::flush;
    return false;
}

void Console::step_frames(long n) {
    // With a stepper set, the frames are its business, and so is the call of before_frame() ahead
    // of each. Without one the loop below runs the hooks itself and stops early once the world
    // asks to quit.
    if (stepper_) {
        stepper_(n);
        return;
    }
    for (long i = 0; i < n && !world_.quit_requested(); ++i) {
        before_frame();
        world_.step(dt_);
    }
}

SceneObject* Console::object_at(std::string_view path) {
    SceneObject* o = world_.find_path(path);
    if (!o) error("no object at " + std::string(path));
    return o;
}

Component* Console::component_at(std::string_view target) {
    size_t hash = target.find('#');
    if (hash == std::string_view::npos) {
        error("expected PATH#Type or #Type, got " + std::string(target));
        return nullptr;
    }
    // The part before the hash may be empty: "#Type" searches the world, while "PATH#Type" looks
    // only on that one object. Each way to fail has printed its error before null is returned.
    std::string_view path = target.substr(0, hash);
    std::string type_name(target.substr(hash + 1));
    const TypeInfo* type = TypeRegistry::global().find(type_name);
    if (!type) {
        error("unknown type " + type_name);
        return nullptr;
    }
    if (path.empty()) {
        Component* c = world_.find_component(*type, true);
        if (!c) error("no object carries " + type_name);
        return c;
    }
    SceneObject* o = object_at(path);
    if (!o) return nullptr;
    Component* c = o->get_component(*type);
    if (!c) error(std::string(path) + " has no " + type_name);
    return c;
}

Component* Console::component_with_op(std::string_view target, std::string_view op) {
    if (target.find('#') != std::string_view::npos) {
        Component* c = component_at(target);
        if (c && !c->type_info().find_op(op)) {
            error(c->type_info().name + " has no operation " + std::string(op));
            return nullptr;
        }
        return c;
    }
    SceneObject* o = object_at(target);
    if (!o) return nullptr;
    // Without a type in the target, the first component that has the operation is taken, in the
    // object's order. If two of them share an operation's name, the caller has to write PATH#Type
    // to reach the second.
    for (auto& c : o->components())
        if (c->type_info().find_op(op)) return c.get();
    error("nothing on " + std::string(target) + " has the operation " + std::string(op));
    return nullptr;
}

// Reads text as the given kind. out is written only on success, so a refused value leaves the
// caller's as it was.
bool Console::parse_value(std::string_view text, ValueKind kind, ValueKind element, Value& out) {
    auto fail = [&] { return error(std::string("expected ") + kind_name(kind) + ", got " + std::string(text)); };
    switch (kind) {
        case ValueKind::none:
            out = Value();
            return true;
        case ValueKind::boolean:
            if (text == "true" || text == "1") out = true;
            else if (text == "false" || text == "0") out = false;
            else return fail();
            return true;
        case ValueKind::integer: {
            int v;
            if (!parse_int(text, v)) return fail();
            out = v;
            return true;
        }
        case ValueKind::real: {
            float v;
            if (!parse_float(text, v)) return fail();
            out = v;
            return true;
        }
        case ValueKind::text:
            out = std::string(text);
            return true;
        case ValueKind::vec2:
        case ValueKind::vec3:
        case ValueKind::color: {
            // Brackets and commas become blanks, so "(1, 2, 3)", "[1,2,3]" and "1 2 3" read alike.
            // On a command line the forms with blanks need quotes, or they arrive as several
            // words.
            std::string s(text);
            for (char& ch : s)
                if (ch == '(' || ch == ')' || ch == ',' || ch == '[' || ch == ']') ch = ' ';
            auto parts = split_words(s);
            std::vector<float> f;
            for (auto& p : parts) {
                float v;
                if (!parse_float(p, v)) return fail();
                f.push_back(v);
            }
            // The count of numbers has to fit the kind. Only a color has a choice: three numbers
            // get an alpha of 1.
            if (kind == ValueKind::vec2 && f.size() == 2) out = Vec2{f[0], f[1]};
            else if (kind == ValueKind::vec3 && f.size() == 3) out = Vec3{f[0], f[1], f[2]};
            else if (kind == ValueKind::color && (f.size() == 3 || f.size() == 4))
                out = Color{f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
            else return fail();
            return true;
        }
        case ValueKind::object: {
            if (text == "none") {
                out = Value();
                return true;
            }
            // A "#Type" after the path is dropped, as the value is the object itself. object_at
            // has printed the error if there is none, so calling fail() here would report it
            // twice.
            SceneObject* o = object_at(std::string(text.substr(0, text.find('#'))));
            if (!o) return false;
            out = Value(o);
            return true;
        }
        case ValueKind::list:
            (void)element;
            return error("lists cannot be set from the console");
    }
    return fail();
}

bool Console::run_line(std::string_view raw) {
    // Blank lines and comments count too, so the number in an error is the line's place in the
    // script.
    ++line_number_;
    std::string_view line = trim(raw);
    // A hash starts a comment only at the front of a line; further on it parts a path from a type.
    if (line.empty() || line.front() == '#') return true;
    size_t space = line.find_first_of(" \t");
    std::string_view name = line.substr(0, space);
    // Without the test for npos, space + 1 would wrap to 0 and a bare command would get its own
    // name as its argument.
    std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(line.substr(space + 1));
    auto it = commands_.find(name);
    if (it == commands_.end()) return error("unknown command " + std::string(name));
    std::string why;
    Args args = split_words(rest, &why);
    // Checked before the handler runs, so an open quote refuses even `echo`, which does not use
    // the words.
    if (!why.empty()) return error(why + ": " + std::string(line));
    return it->second.handler(*this, args, rest);
}

int Console::run(std::istream& in, bool strict) {
    std::string line;
    // Both quit flags are looked at before the next line is read, so nothing after a `quit` is
    // taken from the stream. Without strict, refused lines are printed and passed over, and the
    // result is still 0.
    while (!quit_ && !world_.quit_requested() && std::getline(in, line)) {
        if (!run_line(line) && strict) return 2;
    }
    return 0;
}

void Console::add_builtin_commands() {
    add_command("step", "step [N]", [](Console& c, const Args& a, std::string_view) {
        long n = 1;
        if (a.size() > 1 || (a.size() == 1 && (!parse_long(a[0], n) || n < 0)))
            return c.error("usage: step N (frames, 0 or more)");
        c.step_frames(n);
        return true;
    });
    add_command("step-seconds", "step-seconds S", [](Console& c, const Args& a, std::string_view) {
        float s;
        if (a.size() != 1 || !parse_float(a[0], s) || s < 0) return c.error("usage: step-seconds S (unscaled seconds)");
        // Rounded to the nearest whole frame: at 1/60 s, 0.5 s makes 30 frames, 0.01 s makes 1 and
        // 0.005 s makes none.
        c.step_frames(std::lround(s / c.frame_time()));
        return true;
    });
    add_command("load", "load NAME", [](Console& c, const Args& a, std::string_view) {
        if (a.size() != 1) return c.error("usage: load NAME");
        if (!c.world().load_scene_now(a[0])) return c.error("scene " + a[0] + " was not loaded");
        // Reached only when the scene was loaded; a refused load does not save the preferences.
        c.prefs().save();
        return true;
    });
    add_command("call", "call PATH[#Type] OP [ARG]", [](Console& c, const Args& a, std::string_view) {
        if (a.size() < 2 || a.size() > 3) return c.error("usage: call PATH[#Type] OP [ARG]");
        Component* comp = c.component_with_op(a[0], a[1]);
        if (!comp) return false;
        // Cannot be null here, because component_with_op returns only components that have the
        // operation.
        const OpInfo* op = comp->type_info().find_op(a[1]);
        Value arg;
        if (op->argument != ValueKind::none) {
            if (a.size() != 3) return c.error(a[1] + " takes " + kind_name(op->argument));
            if (!c.parse_value(a[2], op->argument, ValueKind::none, arg)) return false;
        } else if (a.size() == 3) {
            return c.error(a[1] + " takes no argument");
        }
        op->call(*comp, arg);
        return true;
    });
    // Reads "PATH#Type.field" or "Type::field".
    auto field_target = [](Console& c, const std::string& target, Component*& comp, const FieldInfo*& field,
                           const StaticInfo*& stat) {
        // On success either stat is set, or comp and field are. The callers tell the two cases
        // apart by stat, so all three are cleared first.
        comp = nullptr;
        field = nullptr;
        stat = nullptr;
        // Colons mean a static only when there is no hash, so an object whose path contains "::"
        // can still be named.
        if (size_t colons = target.find("::"); colons != std::string::npos && target.find('#') == std::string::npos) {
            std::string type_name = target.substr(0, colons), name = target.substr(colons + 2);
            if ((stat = c.find_static(type_name, name))) return true;
            const TypeInfo* type = TypeRegistry::global().find(type_name);
            // A type may be known only through add_static. The error then names the missing static
            // and does not call the type unknown.
            if (!type && c.has_statics_of(type_name)) return c.error(type_name + " has no static " + name);
            if (!type) return c.error("unknown type " + type_name);
            stat = type->find_static(name);
            if (!stat) return c.error(type_name + " has no static " + name);
            return true;
        }
        size_t hash = target.find('#');
        // The dot is looked for after the hash, since object names in the path may hold dots too:
        // in "/A.b#T.x" the field is x.
        size_t dot = hash == std::string::npos ? std::string::npos : target.find('.', hash);
        if (dot == std::string::npos) return c.error("expected PATH#Type.field or Type::field, got " + target);
        comp = c.component_at(std::string_view(target).substr(0, dot));
        if (!comp) return false;
        std::string name = target.substr(dot + 1);
        field = comp->type_info().find_field(name);
        if (!field) return c.error(comp->type_info().name + " has no field " + name);
        return true;
    };
    // field_target is captured by value because the handlers outlive the call that defines it.
    add_command("get", "get PATH#Type.field | get Type::field", [field_target](Console& c, const Args& a, std::string_view) {
        if (a.size() != 1) return c.error("usage: get PATH#Type.field | get Type::field");
        Component* comp;
        const FieldInfo* field;
        const StaticInfo* stat;
        if (!field_target(c, a[0], comp, field, stat)) return false;
        c.print(a[0] + " = " + format_value(stat ? stat->get() : field->get(*comp)));
        return true;
    });
    add_command("set", "set PATH#Type.field VALUE | set Type::field VALUE",
                [field_target](Console& c, const Args& a, std::string_view) {
                    if (a.size() != 2) return c.error("usage: set PATH#Type.field VALUE | set Type::field VALUE");
                    Component* comp;
                    const FieldInfo* field;
                    const StaticInfo* stat;
                    if (!field_target(c, a[0], comp, field, stat)) return false;
                    Value v;
                    int number;
                    // An enum field takes a name or a number. A word that is not an integer goes
                    // to the field as text, while a number takes the usual way through
                    // parse_value.
                    if (field && !field->enum_names.empty() && !parse_int(a[1], number))
                        v = a[1];  // a name of the enum; the field checks it
                    else if (!c.parse_value(a[1], stat ? stat->kind : field->kind, field ? field->element_kind : ValueKind::none, v))
                        return false;
                    // Both setters answer with an error text, and an empty one means the value was
                    // taken.
                    std::string err = stat ? stat->set(v) : field->set(*comp, v, LoadContext{.world = &c.world()});
                    if (!err.empty()) return c.error(a[0] + ": " + err);
                    return true;
                });
    add_command("active", "active PATH [true|false]", [](Console& c, const Args& a, std::string_view) {
        if (a.empty() || a.size() > 2) return c.error("usage: active PATH [true|false]");
        SceneObject* o = c.object_at(a[0]);
        if (!o) return false;
        if (a.size() == 2) {
            if (a[1] != "true" && a[1] != "false") return c.error("usage: active PATH [true|false]");
            o->set_active(a[1] == "true");
        }
        // Read back from the object after the change, so it can differ from the argument just
        // given.
        c.print(a[0] + " active = " + (o->active_in_hierarchy() ? "true" : "false"));
        return true;
    });
    // Static so that the handler can use it without a capture, long after this function has
    // returned.
    static const char* const pref_usage =
        "pref get KEY | pref has KEY | pref set-int KEY N | pref set-float KEY X | pref set-string KEY S | pref delete-all";
    add_command("pref", pref_usage,
                [](Console& c, const Args& a, std::string_view) {
                    auto usage = [&] { return c.error(std::string("usage: ") + pref_usage); };
                    if (a.empty()) return usage();
                    const std::string& verb = a[0];
                    if (verb == "delete-all" && a.size() == 1) {
                        c.prefs().delete_all();
                        return true;
                    }
                    if (a.size() < 2) return usage();
                    const std::string& key = a[1];
                    if (verb == "get" && a.size() == 2) {
                        std::string shown = "none";
                        // The entries are searched because they carry the type, which format_pref
                        // needs to show the value.
                        for (const auto& e : c.prefs().entries())
                            if (e.key == key) shown = format_pref(e);
                        c.print("pref " + key + " = " + shown);
                        return true;
                    }
                    if (verb == "has" && a.size() == 2) {
                        c.print("pref has " + key + " = " + (c.prefs().has_key(key) ? "true" : "false"));
                        return true;
                    }
                    // The forms with fewer words have returned by now, so `pref get` with a word
                    // too many ends here or at the last else, with the usage.
                    if (a.size() != 3) return usage();
                    if (verb == "set-int") {
                        int v;
                        if (!parse_int(a[2], v)) return c.error("expected an integer, got " + a[2]);
                        c.prefs().set_int(key, v);
                    } else if (verb == "set-float") {
                        float v;
                        if (!parse_float(a[2], v)) return c.error("expected a number, got " + a[2]);
                        c.prefs().set_float(key, v);
                    } else if (verb == "set-string") {
                        c.prefs().set_string(key, a[2]);
                    } else {
                        return usage();
                    }
                    return true;
                });
    add_command("time-scale", "time-scale [X]", [](Console& c, const Args& a, std::string_view) {
        if (a.size() > 1) return c.error("usage: time-scale [X]");
        if (a.size() == 1) {
            float s;
            if (!parse_float(a[0], s) || s < 0) return c.error("expected a scale of 0 or more, got " + a[0]);
            c.world().clock().set_scale(s);
        }
        c.print("time-scale = " + format_float(c.world().clock().scale()));
        return true;
    });
    add_command("echo", "echo TEXT", [](Console& c, const Args&, std::string_view rest) {
        // Prints the raw rest, not the words, so quotes and runs of blanks come out as they were
        // typed.
        c.print(std::string(rest));
        return true;
    });
    add_command("quit", "quit", [](Console& c, const Args&, std::string_view) {
        // Only sets the flag; run sees it before it reads another line.
        c.quit_ = true;
        return true;
    });
    // Lists what every area registered, so new commands show up by themselves.
    add_command("help", "help [COMMAND]", [](Console& c, const Args& a, std::string_view) {
        if (a.size() > 1) return c.error("usage: help [COMMAND]");
        if (a.size() == 1) {
            auto it = c.commands_.find(a[0]);
            if (it == c.commands_.end()) return c.error("unknown command " + a[0]);
            c.print(it->second.usage);
            return true;
        }
        // The map is sorted, so the list comes out in order of the commands' names, whatever order
        // they were added in.
        for (auto& [name, cmd] : c.commands_) c.print(cmd.usage);
        return true;
    });
}

}  // namespace fh
