/*
 * Routes each line to the newest live capture or, without one, to the console stream and the
 * optional log file. The destinations are globals shared by the whole process.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace fh {

namespace {
LogCapture* g_capture = nullptr;
std::FILE* g_file = nullptr;
bool g_quiet = false;
std::FILE* g_out = nullptr;  // null: stderr
}  // namespace

void log_line(std::string_view line) {
    if (g_capture) {
        g_capture->lines_.emplace_back(line);
        // A capture takes the line entirely: neither the console nor the log file receives it.
        return;
    }
    if (!g_quiet) {
        std::FILE* out = g_out ? g_out : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        if (g_out) std::fflush(out);
    }
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fputc('\n', g_file);
        std::fflush(g_file);
    }
}

bool set_log_file(const std::string& path) {
    if (g_file) std::fclose(g_file);
    // An empty path returns next, so without this log_line would write to a closed file.
    g_file = nullptr;
    if (path.empty()) return true;
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void set_log_quiet(bool quiet) { g_quiet = quiet; }
void set_log_to_stdout(bool on) { g_out = on ? stdout : nullptr; }

// Captures nest like a stack, each remembering the one it replaced, so they must be destroyed in
// reverse order of creation.
LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace fh
