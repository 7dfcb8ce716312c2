#pragma once
// xvfb-run with a display number of this test process's own. Plain `xvfb-run -a` starts
// every search at :99, so window tests started at once race for the same display and one
// of them loses; starting from a number derived from the process id keeps them apart.

#include <unistd.h>

#include <string>

inline std::string xvfb_run() {
    static int calls = 0;
    const int start = 100 + static_cast<int>(::getpid() % 3000) * 16 + (calls++ % 16);
    return "xvfb-run -a -n " + std::to_string(start) + " ";
}
