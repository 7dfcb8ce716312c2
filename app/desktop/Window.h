#pragma once
// The game in a desktop window: SDL2 for the window and devices, OpenGL 3.3 for the
// scene, the widgets drawn over it. The loop steps the session's world at the measured
// frame time (at most 0.1 s), or at the console's fixed frame time when commands drive
// it, and draws what the scene holds; it ends when the window closes, the world or the
// console asks to quit, or the frame limit is reached.

#include <string>

namespace fh {

class Session;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    int frames = 0;               // > 0: stop after this many frames (tests)
    std::string screenshot;       // a .png (or .ppm) written after screenshot_frame frames
    int screenshot_frame = 0;     // 0: the last frame of the frame limit, else the first
    std::string commands;         // console lines: a file, or "-" for standard input
    bool strict = false;          // the first refused console line ends the run with 2
    bool phone = false;           // a 19.5:9 landscape window as high as height
    std::string title = "Fernhollow";
    bool mute = false;            // open no sound device
};

// Whether there is a display to open a window on (DISPLAY or WAYLAND_DISPLAY, or a video
// driver the user chose with SDL_VIDEODRIVER).
bool display_available();

// Returns 0; 1 when the window, its drawing, the commands or a screenshot could not be
// made (logged); 2 with no display or after a refused line under strict. The session's
// input source is the window's (and the console's) while it runs and is put back
// afterwards.
int run_window(Session& session, const WindowOptions& options);

}  // namespace fh
