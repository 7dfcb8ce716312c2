#pragma once
// The game in a desktop window: SDL2 for the window and devices, OpenGL 3.3 for the
// scene, Dear ImGui for the widgets. The loop steps the session's world at the measured
// frame time (at most 0.1 s) and draws what the scene holds; it ends when the window
// closes, the world asks to quit, or the frame limit is reached.

#include <string>

namespace fh {

class Session;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    int frames = 0;               // > 0: stop after this many frames (tests)
    std::string screenshot;       // a .png (or .ppm) written after screenshot_frame frames
    int screenshot_frame = 0;     // 0: the last frame of the frame limit, else the first
    std::string title = "Fernhollow";
    bool mute = false;            // open no sound device
};

// 0 on a normal end; 1 when the window or GL context cannot be made, or the screenshot
// cannot be written (logged). The session's input source is the window's while it runs
// and is put back afterwards.
// Whether there is a display to open a window on (DISPLAY or WAYLAND_DISPLAY, or a video
// driver the user chose with SDL_VIDEODRIVER).
bool display_available();

// Returns 0, 1 when the window or its drawing could not be made, 2 with no display.
int run_window(Session& session, const WindowOptions& options);

}  // namespace fh
