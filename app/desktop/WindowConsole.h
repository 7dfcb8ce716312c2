#pragma once
// The headless runner's console in a window: lines come from a file or standard input,
// one line a frame; "step N" lets N frames pass (drawn) before the next line, "step 0"
// runs the next line in the same frame. Frames run at the console's fixed frame time,
// so a run is as repeatable as a headless one. Adds "screenshot PATH": a PNG (or .ppm)
// of the next frame drawn.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Console.h"

namespace fh {

class Session;
class WindowWatcher;

class WindowConsole {
public:
    WindowConsole(Session& session, std::ostream& out, bool strict);
    ~WindowConsole();

    // "" when the lines can be read: a file, or "-" for standard input.
    std::string open(const std::string& source);

    // Before each frame: runs the lines that are due.
    void before_frame();
    bool quit_requested() const { return quit_; }
    float frame_time() const { return console_.frame_time(); }
    int exit_code() const { return exit_code_; }

    // Pictures asked for in this frame; the window writes each after drawing it.
    const std::vector<std::string>& screenshots() const { return screenshots_; }
    void screenshot_written(const std::string& path, bool ok, int width, int height);
    void clear_screenshots() { screenshots_.clear(); }

    Console& console() { return console_; }
    void set_watcher(WindowWatcher* w) { watcher_ = w; }

private:
    struct Lines;
    Console console_;
    std::shared_ptr<Lines> lines_;
    std::vector<std::string> screenshots_;
    WindowWatcher* watcher_ = nullptr;
    long wait_frames_ = 0;  // frames to pass before the next line
    bool strict_ = false, quit_ = false;
    int exit_code_ = 0;
};

}  // namespace fh
