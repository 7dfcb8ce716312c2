#pragma once
// The game in a desktop window: SDL2 for the window and devices, OpenGL 3.3 for the
// scene, the widgets drawn over it. The loop steps the session's world at the measured
// frame time (at most 0.1 s), or at the console's fixed frame time when commands drive
// it, and draws what the scene holds; it ends when the window closes, the world or the
// console asks to quit, or the frame limit is reached.

#include <string>

namespace fh {

class Session;
class InputState;

// Follows a window run frame by frame, as it happens (play --record).
class WindowWatcher {
public:
    virtual ~WindowWatcher() = default;
    virtual void before_frame() = 0;
    // The drawable's size: at the first frame, and again whenever it changes.
    virtual void screen_size(int width, int height) = 0;
    // A console line, or a press or focus loss given as the line that does the same
    // ("" when none does): before it runs, and after.
    virtual void before_line(const std::string& line) = 0;
    virtual void after_line(const std::string& line, bool ran) = 0;
    // The frame's input, once the devices and the console have written it.
    virtual void sampled(const InputState& state) = 0;
    virtual void end_frame(float dt) = 0;
};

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
// afterwards. With a watcher, the console's answers go to standard error.
int run_window(Session& session, const WindowOptions& options, WindowWatcher* watcher = nullptr);

}  // namespace fh
