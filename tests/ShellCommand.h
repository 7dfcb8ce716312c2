#pragma once
// Runs a shell command line as the end-to-end tests do: its standard output read whole,
// its exit code (-1 when it did not exit normally, e.g. killed by a signal), and its
// standard error when it is sent to a file.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fh::test {

struct ShellOutput {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string read_whole_file(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline ShellOutput run_shell(const std::string& command) {
    ShellOutput r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline ShellOutput run_shell(const std::string& command, const std::filesystem::path& err_file) {
    ShellOutput r = run_shell(command + " 2>'" + err_file.string() + "'");
    r.err = read_whole_file(err_file);
    return r;
}

}  // namespace fh::test
