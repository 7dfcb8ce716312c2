#pragma once
// The headless runner's console: one command a line, "#" starts a comment.
// Scripts are named "PATH#Type", or "#Type" for the first object (in creation order)
// that carries one; statics are "Type::field". Other areas add their own commands.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace fh {

class PrefStore;

class Console {
public:
    using Args = std::vector<std::string>;
    // Returns false after calling error().
    using Handler = std::function<bool(Console&, const Args& args, std::string_view rest)>;

    Console(World& world, PrefStore& prefs, std::ostream& out);

    // usage is the command with its arguments, as `help` lists it: "touch X Y begin|move|end [ID]",
    // forms apart by " | " ("get PATH#Type.field | get Type::field").
    void add_command(std::string name, std::string usage, Handler handler);

    // Runs one line; false when it was refused (the error is printed).
    bool run_line(std::string_view line);
    // Runs every line; with strict, the first refused line ends the run with exit code 2.
    int run(std::istream& in, bool strict);
    bool quit_requested() const { return quit_; }

    // For commands.
    World& world() { return world_; }
    PrefStore& prefs() { return prefs_; }
    float frame_time() const { return dt_; }
    void set_frame_time(float dt) { dt_ = dt; }
    // Steps n frames now, or, with a stepper (the window's loop), asks it for them.
    void step_frames(long n);
    void set_stepper(std::function<void(long frames)> stepper) { stepper_ = std::move(stepper); }
    // What has to happen before every frame; step_frames runs it, a window's loop calls it.
    void before_frame() {
        for (auto& h : frame_hooks_) h();
    }
    void print(const std::string& line);
    bool error(const std::string& what);
    SceneObject* object_at(std::string_view path);                  // error when none
    Component* component_at(std::string_view target);                // "PATH#Type" or "#Type"
    Component* component_with_op(std::string_view target, std::string_view op);
    bool parse_value(std::string_view text, ValueKind kind, ValueKind element, Value& out);

    // Before every frame the console steps (input playback, scripted services).
    void add_frame_hook(std::function<void()> hook) { frame_hooks_.push_back(std::move(hook)); }

    // A value that lives on one of the run's systems, read and set as "Type::name" like a
    // script's static ("AudioSystem::master_volume"); it is looked up before the scripts'.
    void add_static(const std::string& type, StaticInfo info);
    const StaticInfo* find_static(std::string_view type, std::string_view name) const;
    bool has_statics_of(std::string_view type) const;

private:
    struct Command {
        std::string usage;
        Handler handler;
    };
    void add_builtin_commands();

    World& world_;
    PrefStore& prefs_;
    std::ostream& out_;
    std::map<std::string, Command, std::less<>> commands_;
    std::vector<std::function<void()>> frame_hooks_;
    std::map<std::string, StaticInfo, std::less<>> statics_;  // by "Type::name"
    std::function<void(long)> stepper_;
    float dt_ = 1.0f / 60;
    bool quit_ = false;
    int line_number_ = 0;
};

// Splits a line into words at blanks; a "double quoted" part keeps its blanks, and \" in
// it is a quote. The quotes themselves are not part of the word. A quote left open sets
// error when one is given.
std::vector<std::string> split_words(std::string_view line, std::string* error = nullptr);

}  // namespace fh
