/*
 * Opens the SDL window, its GL context and ImGui, then runs the session in them until something
 * ends the run. Each pass of the loop takes events and due console lines, runs the presses kept
 * from the last frame, steps the world, describes scene and widgets, and only then swaps and
 * draws. A frame is thus drawn into the back buffer in one pass and shown by the swap of the next,
 * and pictures are read in between. The session's input source is replaced by a local one for the
 * length of the run.
 */
#include "app/desktop/Window.h"

#include <cstdlib>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "app/Session.h"
#include "app/desktop/AudioDevice.h"
#include "app/desktop/Clipboard.h"
#include "app/desktop/ImageFile.h"
#include "app/desktop/OverlayRenderer.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/SdlInput.h"
#include "app/desktop/WidgetOverlay.h"
#include "app/desktop/WindowConsole.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace fh {

namespace {

// Upper bound of a measured step: after a stall of 0.4 s the world still moves only 0.1 s.
constexpr float longest_frame_s = 0.1f;
// Lower bound used only with a watcher: a measured 0.0002 s becomes 0.001 s. Without a watcher the
// bound is 0.
constexpr float shortest_recorded_frame_s = 0.001f;

// Copies the back buffer into an image whose first row is the top one. It has to run after drawing
// and before the next swap, since a swap leaves the back buffer's contents undefined.
RgbImage read_back(int width, int height) {
    RgbImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // GL pads rows to 4 bytes by default. A width of 5 gives rows of 15 bytes, which would be
    // written as 16 and no longer fit the tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, img.pixels.data());
    // GL's rows run bottom to top.
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    // Swaps rows from both ends towards the middle. With a height of 5, rows 0 and 4 then 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(img.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                         img.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                         img.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    return img;
}

// Owns SDL, the window, the GL context and ImGui; undoes them in reverse.
struct Platform {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // Each flag records a step of open() that succeeded, so the destructor undoes just those when
    // open() stops half-way.
    bool sdl = false, imgui = false, imgui_sdl = false, imgui_gl = false;

    ~Platform() {
        // The back ends go first: they need the ImGui context, and the OpenGL one deletes its
        // objects in the GL context, so both contexts must still exist.
        if (imgui_gl) ImGui_ImplOpenGL3_Shutdown();
        if (imgui_sdl) ImGui_ImplSDL2_Shutdown();
        if (imgui) ImGui::DestroyContext();
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        if (sdl) SDL_Quit();
    }

    bool open(const WindowOptions& o) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            log_line(std::string("window: SDL did not start: ") + SDL_GetError());
            return false;
        }
        sdl = true;
        // The attributes take effect when the window and context are created, so they are set
        // before either.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (!window) {
            log_line(std::string("window: cannot open a window: ") + SDL_GetError());
            return false;
        }
        gl = SDL_GL_CreateContext(window);
        if (!gl) {
            log_line(std::string("window: no OpenGL 3.3 context: ") + SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window, gl);
        SDL_GL_SetSwapInterval(o.frames > 0 ? 0 : 1);  // test runs do not wait for the display
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        imgui = true;
        ImGui::GetIO().IniFilename = nullptr;  // no layout file next to the game
        ImGui::StyleColorsDark();
        // Both back ends are started before either result is checked; if one fails, the destructor
        // still shuts down the other.
        imgui_sdl = ImGui_ImplSDL2_InitForOpenGL(window, gl);
        imgui_gl = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!imgui_sdl || !imgui_gl) {
            log_line("window: the interface back ends did not start");
            return false;
        }
        return true;
    }
};

// The devices first, then what the console queued, into one frame's input.
struct BothSources : InputSource {
    // Borrowed pointers: the sources must outlive this object. The console source and the watcher
    // may be null, the devices may not.
    InputSource* devices;
    InputSource* console;
    WindowWatcher* watcher = nullptr;
    BothSources(InputSource* d, InputSource* c) : devices(d), console(c) {}
    void sample(InputState& state) override {
        devices->sample(state);
        if (console) console->sample(state);
        if (watcher) watcher->sampled(state);
    }
    // Passes the question to the wrapped source, so its scripted input can still be found while
    // this wrapper stands in as the session's source.
    ScriptedInput* scripted_part() override { return console ? console->scripted_part() : nullptr; }
};

}  // namespace

bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set, and the next name is tried.
        if (v && *v) return true;
    }
    return false;
}

int run_window(Session& session, const WindowOptions& options, WindowWatcher* watcher) {
    // Without a display SDL falls back to drawing off screen, where nobody can close the
    // window: refuse instead of running for ever.
    if (!display_available()) {
        log_line("window: there is no display (DISPLAY is not set); run it on a desktop or under xvfb-run -a");
        return 2;
    }
    if (options.width < 1 || options.height < 1) {
        log_line("window: a size of " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                 " is refused");
        return 1;
    }
    WindowOptions opened = options;
    // The phone shape replaces the given width: a height of 720 gives 720 * 19.5 / 9 = 1560.
    if (options.phone) opened.width = static_cast<int>(std::lround(static_cast<double>(options.height) * 19.5 / 9.0));
    // Declared before the clipboard, the renderers and the overlay, so it is destroyed after them
    // and the GL and ImGui contexts outlast what was made in them.
    Platform platform;
    if (!platform.open(opened)) return 1;
    SystemClipboard clipboard(session.share());

    SceneRenderer renderer;
    if (!renderer.ready()) return 1;
    OverlayRenderer overlay_gl;
    if (!overlay_gl.ready()) return 1;
    WidgetOverlay overlay;

    std::unique_ptr<WindowConsole> console;
    if (!options.commands.empty()) {
        console = std::make_unique<WindowConsole>(session, watcher ? std::cerr : std::cout, options.strict);
        console->set_watcher(watcher);
        if (std::string why = console->open(options.commands); !why.empty()) {
            log_line("window: " + why);
            return 1;
        }
    }

    SdlInput input;
    InputSource* previous_source = session.input().source();
    BothSources sources(&input, previous_source);
    sources.watcher = watcher;
    session.input().set_source(&sources);
    // Puts the old source back on every way out. Being declared after the sources, it is destroyed
    // before them, so the session does not keep a pointer to a dead local.
    struct RestoreSource {
        Session& s;
        InputSource* previous;
        ~RestoreSource() { s.input().set_source(previous); }
    } restore{session, previous_source};

    World& world = session.world();
    AudioDevice audio(world, session.sounds(), options.mute);
    // Frames count from 1, so -1 matches none. An explicit frame wins; otherwise a limit of 30
    // frames gives 30, and no limit gives 1.
    const int shot_frame = options.screenshot.empty() ? -1
                           : options.screenshot_frame > 0 ? options.screenshot_frame
                                                          : std::max(options.frames, 1);
    int result = 0;
    // No real size is -1, so the first frame always reports its size.
    int last_w = -1, last_h = -1;
    // The clock starts after the setup, so the first measured frame does not include loading.
    Uint64 last_tick = SDL_GetPerformanceCounter();
    const double tick_s = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    for (int frame = 1; running; ++frame) {
        if (watcher) watcher->before_frame();
        // 1. Devices.
        int win_w = 0, win_h = 0, w = 0, h = 0;
        SDL_GetWindowSize(platform.window, &win_w, &win_h);
        SDL_GL_GetDrawableSize(platform.window, &w, &h);  // the same as the window without high-DPI
        // Input works in window units, while the drawing below uses the drawable's pixels; the two
        // differ on high-DPI displays.
        input.set_window_size(win_w, win_h);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // ImGui sees each event first, including the presses an ad takes away from the game
            // below.
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                 e.window.windowID == SDL_GetWindowID(platform.window)))
                running = false;
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)) {
                // As a phone does when the player leaves the game: a running hunt pauses.
                if (watcher) watcher->before_line("focus-lost");
                if (int n = Button::press_for_focus_loss(world); n > 0) log_line("window: focus lost, the game paused");
                if (watcher) watcher->after_line("focus-lost", true);
            }
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) overlay.toggle_debug_list();
            // Both kinds of press are turned into window units with y counted from the bottom. In
            // a 1280x720 window a touch at (0.5, 0.25) and a click at (640, 180) both become (640,
            // 540).
            if (session.ad_screen().panel() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)) {
                // A full-screen ad takes every press; only its close control does anything.
                const Vec2 at = e.type == SDL_FINGERDOWN
                                    ? Vec2{e.tfinger.x * static_cast<float>(win_w), (1 - e.tfinger.y) * static_cast<float>(win_h)}
                                    : Vec2{static_cast<float>(e.button.x), static_cast<float>(win_h - e.button.y)};
                overlay.press_ad_close(session.ad_screen(), at);
                continue;
            }
            const ImGuiIO& io = ImGui::GetIO();
            const bool mouse_on_ui = io.WantCaptureMouse;
            const bool keys_on_ui = io.WantCaptureKeyboard && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP);
            // Key events that ImGui wants are withheld from the game; mouse events still go
            // through, with a flag saying that ImGui wants the mouse.
            if (!keys_on_ui) input.handle(e, mouse_on_ui);
        }
        if (!running) break;
        // Done before the console lines and the step, so both already work with the new size.
        if (w != last_w || h != last_h) {
            session.set_screen_size(w, h);
            if (watcher) watcher->screen_size(w, h);
            last_w = w;
            last_h = h;
        }

        // 2. The console's lines due before this frame.
        if (console) {
            console->before_frame();
            if (console->quit_requested()) {
                // The larger code wins: a screenshot that failed earlier keeps its 1 when the
                // console ends with 0, and a strict refusal's 2 overrides that 1.
                result = std::max(result, console->exit_code());
                break;
            }
        }

        // 3. One frame of the game.
        const Uint64 now = SDL_GetPerformanceCounter();
        const float measured = static_cast<float>(static_cast<double>(now - last_tick) * tick_s);
        // A recorded frame takes some time: a replay refuses a step of nothing.
        const float dt = console ? console->frame_time()
                                 : std::clamp(measured, watcher ? shortest_recorded_frame_s : 0.0f, longest_frame_s);
        last_tick = now;
        // Presses from the frame before.
        if (watcher)
            overlay.apply([watcher](const std::string& line, bool done) {
                if (done) watcher->after_line(line, true);
                else watcher->before_line(line);
            });
        else
            overlay.apply();
        // The presses have run by now, so their effects are part of this step.
        world.step(dt);
        if (watcher) watcher->end_frame(dt);
        audio.frame();
        // Leaves before drawing; the watcher has already been given this last step.
        if (world.quit_requested()) break;

        // 4. What to draw: the scene's description and the widgets' layout, made while the
        // last frame is still being drawn (a software rasteriser works beside this thread).
        renderer.describe(world, w, h);
        // Both back ends must begin their frame before ImGui::NewFrame. Render then closes the
        // widget lists, and the draw data stays valid until the next NewFrame, so it can be drawn
        // after the swap.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        overlay.build(world, session.layout(), &session.ad_screen(), w, h, renderer.had_camera());
        ImGui::Render();

        // 5. The last frame on screen, then this one drawn: the scene, the widgets over it.
        SDL_GL_SwapWindow(platform.window);
        renderer.draw_described(w, h);
        glFlush();  // the rasteriser starts on the view while the widgets go in
        overlay_gl.draw(*ImGui::GetDrawData());
        glFlush();

        // 6. Pictures of this frame.
        if (frame == shot_frame) {
            // A failed write only marks the result; the run goes on.
            if (write_image(options.screenshot, read_back(w, h))) log_line("window: wrote " + options.screenshot);
            else result = 1;
        }
        // One read serves all the paths asked for in this frame.
        if (console && !console->screenshots().empty()) {
            const RgbImage picture = read_back(w, h);
            for (const std::string& path : console->screenshots())
                console->screenshot_written(path, write_image(path, picture), w, h);
            console->clear_screenshots();
        }
        if (options.frames > 0 && frame >= options.frames) {
            // A frame is normally shown by the next pass's swap. The last one has no next pass, so
            // it is swapped here.
            SDL_GL_SwapWindow(platform.window);
            break;
        }
    }
    // With a limit of 10 frames and a screenshot at frame 20 the picture is never reached, and a
    // run that otherwise succeeded returns 1.
    if (shot_frame > 0 && result == 0 && options.frames > 0 && options.frames < shot_frame) {
        log_line("window: the run ended before the screenshot frame");
        result = 1;
    }
    return result;
}

}  // namespace fh
