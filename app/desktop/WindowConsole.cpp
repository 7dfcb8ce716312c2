/*
 * Feeds console lines to the session at the pace of the window's frames. open() fills a queue,
 * from a file at once or from standard input on a reader thread, and before_frame() takes lines
 * from it whenever the count of frames to wait reaches zero. Screenshot commands only collect
 * paths, which the window's loop picks up after drawing.
 */
#include "app/desktop/WindowConsole.h"

#include "app/desktop/Window.h"

#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/Session.h"
#include "app/commands/SessionCommands.h"

namespace fh {

// Lines waiting to run. Standard input is read on its own thread, so the window keeps
// drawing while nobody types; the thread may outlive the window, hence the shared state.
struct WindowConsole::Lines {
    std::mutex mutex;
    std::deque<std::string> queue;
    bool ended = false;

    // Never waits for input: false means no line is there now, and the caller asks again next
    // frame.
    bool next(std::string& line) {
        std::lock_guard lock(mutex);
        if (queue.empty()) return false;
        line = std::move(queue.front());
        queue.pop_front();
        return true;
    }
};

WindowConsole::WindowConsole(Session& session, std::ostream& out, bool strict)
    : console_(session.world(), session.prefs(), out), strict_(strict) {
    add_session_commands(console_, session);
    // Stepping only stores the count; the window's loop runs the frames. These callbacks hold
    // this, so the object must stay where it was built.
    console_.set_stepper([this](long frames) { wait_frames_ = frames; });
    console_.add_command("screenshot", "screenshot PATH", [this](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 1 || a[0].empty()) return c.error("usage: screenshot PATH (a .png or .ppm file)");
        screenshots_.push_back(a[0]);
        return true;
    });
}

WindowConsole::~WindowConsole() = default;

std::string WindowConsole::open(const std::string& source) {
    lines_ = std::make_shared<Lines>();
    if (source == "-") {
        std::thread([lines = lines_] {
            std::string line;
            while (std::getline(std::cin, line)) {
                // Locked only once a line has arrived, so a read that blocks does not hold up
                // next().
                std::lock_guard lock(lines->mutex);
                lines->queue.push_back(std::move(line));
            }
            std::lock_guard lock(lines->mutex);
            lines->ended = true;
        }).detach();
        return "";
    }
    std::ifstream in(source);
    if (!in) return "cannot read commands from " + source;
    // No other thread knows the queue yet, so it is filled without the lock.
    for (std::string line; std::getline(in, line);) lines_->queue.push_back(std::move(line));
    lines_->ended = true;
    return "";
}

// After "step 3" the count is 3, and the next three calls bring it to 2, 1 and 0; the third runs
// the next line, with three frames drawn in between.
void WindowConsole::before_frame() {
    if (wait_frames_ > 0) --wait_frames_;
    std::string line;
    while (lines_ && wait_frames_ == 0 && !quit_ && lines_->next(line)) {
        // Set before the line runs, or it would overwrite the count that "step N" stores.
        wait_frames_ = 1;  // the frame after a line; "step N" sets it anew
        if (watcher_) watcher_->before_line(line);
        const bool ran = console_.run_line(line);
        if (watcher_) watcher_->after_line(line, ran);
        if (!ran && strict_) {
            exit_code_ = 2;
            quit_ = true;
        }
        if (console_.quit_requested()) quit_ = true;
    }
    console_.before_frame();
}

void WindowConsole::screenshot_written(const std::string& path, bool ok, int width, int height) {
    if (ok) console_.print("screenshot " + path + " = " + std::to_string(width) + "x" + std::to_string(height));
    else console_.error("screenshot " + path + ": not written (see the log)");
}

}  // namespace fh
