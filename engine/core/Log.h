#pragma once
// The platform log: plain lines without levels, to stderr and an optional log file.
// Tests capture lines with LogCapture instead.

#include <string>
#include <string_view>
#include <vector>

namespace fh {

void log_line(std::string_view line);

// Also append every line to this file ("" stops it). Returns false when it cannot be opened.
bool set_log_file(const std::string& path);

// Sends lines to standard output instead of stderr, in order with what a tool prints there.
void set_log_to_stdout(bool on);

// Stops lines reaching stderr (the file and captures still get them).
void set_log_quiet(bool quiet);

// While alive, lines are collected here and not written to stderr.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void log_line(std::string_view);
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace fh
