/*
 * Registers the prefs subcommand with a child command for each operation on the preference store.
 * The children share one set of parsed arguments, and each callback opens its own PrefStore on the
 * chosen path, does its one operation and, if it changed something, writes it out through
 * save_or_report. Numbers are parsed before the store is opened, so a bad value leaves the file as
 * it was. Values go to standard output and complaints to standard error.
 */
#include "app/PrefsCommand.h"

#include "engine/store/PrefStore.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

namespace {

// Shared by all the child commands; since a run takes exactly one of them, key and value belong to
// that one.
struct PrefsArgs {
    std::string path;
    std::string key;
    std::string value;
};

std::string format_float(float v) {
    char text[32];
    // 0.1f gives "0.1" here, not "0.100000001". to_chars writes no closing zero, so the string is
    // built from the range up to end.
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;  // shortest round-trip form
    return std::string(text, end);
}

// Keeps each listed entry on one line with its three fields.
std::string escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        // The backslash is doubled so that the listing stays unambiguous: a real tab prints as \t,
        // while a backslash followed by the letter t prints as \\t.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

const char* type_word(fh::PrefStore::Type t) {
    switch (t) {
    case fh::PrefStore::Type::Int: return "int";
    case fh::PrefStore::Type::Float: return "float";
    case fh::PrefStore::Type::String: return "string";
    }
    // Reached only by a type that has no case above.
    return "?";
}

// Accepts text only if the number takes up all of it: "12abc" stops at the 'a', so ptr is not end
// and the result is false. Values out of range, such as 99999999999 for an int, fail through ec,
// and from_chars takes neither a leading blank nor a plus sign. After a false result out may
// already hold the leading 12, so callers use it only on true.
template <typename T>
bool parse_whole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Reading commands do not create a store where there is none.
std::string path_for_reading(const std::string& path) {
    std::error_code ec;
    // A path that cannot be examined counts as missing as well, and the caller then opens
    // PrefStore with an empty path.
    return std::filesystem::exists(path, ec) ? path : std::string();
}

// Writes the store's changes out; says so and sets the exit code when that fails.
void save_or_report(fh::PrefStore& store, const std::string& path, int& exit_code) {
    // Success leaves exit_code as the caller set it.
    if (store.save()) return;
    std::cerr << "prefs: the change could not be written to " << path << "\n";
    exit_code = 1;
}

}  // namespace

void add_prefs_command(CLI::App& root, int& exit_code) {
    auto* prefs = root.add_subcommand("prefs", "List, read, write and delete the stored preferences");
    // Exactly one child command must follow; plain "prefs" is a parse error.
    prefs->require_subcommand(1);

    // The options are bound to fields of this struct and the callbacks run after this function has
    // returned, so each callback keeps its own share of it.
    const auto args = std::make_shared<PrefsArgs>();
    // Set before the option is added: it is what stays when --prefs is absent, and default_str
    // shows it in the help.
    args->path = fh::PrefStore::default_path();
    // An option of prefs itself, so it goes before or after the subcommand.
    prefs->add_option("--prefs", args->path, "The preferences file")
        ->type_name("PATH")
        ->default_str(args->path);

    auto command = [prefs](const char* name, const char* about) { return prefs->add_subcommand(name, about); };
    auto key_arg = [args](CLI::App* sub) { sub->add_option("key", args->key, "The key")->required(); };
    auto value_arg = [args](CLI::App* sub, const char* about) {
        sub->add_option("value", args->value, about)->required();
    };

    auto* list = command("list", "Print every key with its type and value, sorted by key");
    // One line per entry: key, type and value with a tab between them. Keys and strings are
    // escaped so that those tabs and the line end are the only ones.
    list->callback([args] {
        const fh::PrefStore store(path_for_reading(args->path));
        for (const auto& e : store.entries()) {
            std::cout << escaped(e.key) << '\t' << type_word(e.type) << '\t';
            switch (e.type) {
            case fh::PrefStore::Type::Int: std::cout << e.int_value; break;
            case fh::PrefStore::Type::Float: std::cout << format_float(e.float_value); break;
            case fh::PrefStore::Type::String: std::cout << escaped(e.string_value); break;
            }
            std::cout << '\n';
        }
    });

    auto* get = command("get", "Print the value of a key");
    key_arg(get);
    get->callback([args, &exit_code] {
        const fh::PrefStore store(path_for_reading(args->path));
        // Goes through the entries rather than asking for a typed value, because the key's type is
        // not known beforehand and the entry carries it.
        for (const auto& e : store.entries()) {
            if (e.key != args->key) continue;
            switch (e.type) {
            case fh::PrefStore::Type::Int: std::cout << e.int_value << '\n'; break;
            case fh::PrefStore::Type::Float: std::cout << format_float(e.float_value) << '\n'; break;
            // The string is printed as stored, line breaks included, unlike in list.
            case fh::PrefStore::Type::String: std::cout << e.string_value << '\n'; break;
            }
            // Leaves at the first match; getting past the loop means that the key is missing.
            return;
        }
        std::cerr << "prefs: no key '" << args->key << "' in " << args->path << "\n";
        exit_code = 1;
    });

    auto* set_int = command("set-int", "Store a 32-bit integer under a key");
    key_arg(set_int);
    value_arg(set_int, "The integer");
    set_int->callback([args, &exit_code] {
        int v = 0;
        if (!parse_whole(args->value, v)) {
            std::cerr << "prefs: '" << args->value << "' is not a 32-bit integer; nothing was changed\n";
            exit_code = 2;
            return;
        }
        fh::PrefStore store(args->path);
        store.set_int(args->key, v);
        save_or_report(store, args->path, exit_code);
    });

    auto* set_float = command("set-float", "Store a 32-bit float under a key");
    key_arg(set_float);
    value_arg(set_float, "The number");
    set_float->callback([args, &exit_code] {
        // 1e50 is refused since it does not fit a float, while "inf" and "nan" are accepted by
        // from_chars.
        float v = 0.0f;
        if (!parse_whole(args->value, v)) {
            std::cerr << "prefs: '" << args->value
                      << "' is not a number that fits a 32-bit float; nothing was changed\n";
            exit_code = 2;
            return;
        }
        fh::PrefStore store(args->path);
        store.set_float(args->key, v);
        save_or_report(store, args->path, exit_code);
    });

    auto* set_string = command("set-string", "Store a string under a key");
    key_arg(set_string);
    value_arg(set_string, "The text");
    set_string->callback([args, &exit_code] {
        fh::PrefStore store(args->path);
        store.set_string(args->key, args->value);
        save_or_report(store, args->path, exit_code);
    });

    auto* erase = command("delete", "Delete a key");
    key_arg(erase);
    erase->callback([args, &exit_code] {
        fh::PrefStore store(path_for_reading(args->path));
        // Asked before deleting, so that a missing key is reported with code 1 and nothing is
        // saved.
        if (!store.has_key(args->key)) {
            std::cerr << "prefs: no key '" << args->key << "' in " << args->path << "\n";
            exit_code = 1;
            return;
        }
        store.delete_key(args->key);
        save_or_report(store, args->path, exit_code);
    });

    auto* erase_all = command("delete-all", "Delete every key");
    erase_all->callback([args, &exit_code] {
        // Opens the path itself, not path_for_reading, and has no missing-key case: the save is
        // attempted whether or not there were keys.
        fh::PrefStore store(args->path);
        store.delete_all();
        save_or_report(store, args->path, exit_code);
    });
}
