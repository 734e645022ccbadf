#pragma once
// The windowed game on SDL2: the window (resizable, high-DPI, F11 toggles full screen), the
// renderer (hardware, else software; or offscreen, with no window at all, drawing into a
// surface), the audio device, device services and the frame loop.
//
// One pass of the loop:
//   1. poll SDL events: quit, window changes, F11, pointer, keys, controllers -> fb::Input;
//      Escape and a controller's Start button ask the game to pause or resume, and losing
//      the focus or being minimised asks it to pause (FrameGate::request_pause);
//   2. while the window is minimised (the gate is held: Minimised), wait for events and run
//      no pass at all;
//   3. set the raw axes from keys and stick, then Input::update_axes(frame time);
//   4. engine.run_pass(real time of the pass, from SDL's performance counter): a frame, or a
//      held pass while anything holds the frame gate (an advertisement card, the pause);
//   5. draw the frame's draw list (filled by the engine's systems during the pass),
//      take a pending screenshot, present.
// While the gate is held a pass also waits up to 1/30 s for an event, so a paused game costs
// little. It ends when the window is closed or the engine asks to quit.
//
// The window size in drawing pixels goes to fb::Screen before every frame (and to the
// listener, when set, whenever it changes).
//
// The window opens where window_placement.h says (fit_to_display), or at window_size centred.
// F11 asks the window manager for full screen; where there is none (a bare X server) the
// window itself is made borderless and as large as its screen, and F11 again puts it back.
// What the start found out (the screen, the renderer, a remembered place not used) is logged
// at the first pass, once the session's log file is open.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/window_placement.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace fb {

class Engine;
class SdlInput;
class SdlAudioDevice;
class SdlDevice;

struct SdlAppOptions {
    std::string title = "Finbite";
    glm::ivec2 window_size{1280, 720};  // window points (offscreen: pixels)
    bool offscreen = false;             // no window: the software renderer draws into a surface
    bool software = false;              // a window, drawn with the software renderer
    bool vsync = true;
    bool audio = true;
    bool fullscreen = false;
    // A window for input only: frames are drawn with the software renderer into a surface of
    // the window's size in pixels, and each finished frame goes to the presenter (the web
    // page copies it into its canvas, where that is faster than an emulated GPU).
    bool present_offscreen = false;
    // With present_offscreen: the first frames' render scale (see set_render_scale).
    float render_scale = 1.0f;
    // Drawing pixels per point; 0: what SDL reports (drawable size / window size).
    float pixel_ratio = 0.0f;
    // Open the window to fit the screen, or where `remembered` says (window_placement.h),
    // rather than at window_size.
    bool fit_to_display = false;
    std::optional<WindowRect> remembered;
};

class SdlApp {
  public:
    // Starts SDL. Throws SdlError when neither a window with a renderer nor the offscreen
    // surface can be had, FontError when the fonts are missing.
    explicit SdlApp(const SdlAppOptions& options = {});
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // The list that the engine's systems draw into and that each pass renders.
    DrawList& draw_list() { return m_list; }
    SdlRenderer& renderer() { return *m_renderer; }
    bool has_window() const { return m_window != nullptr; }
    SDL_Window* window() const { return m_window; }
    bool audio_open() const;
    // Opens the audio device now, when options.audio left it closed (the web page opens it
    // at the player's first touch or key: a browser plays sound only after one, and the
    // device costs the start time it takes).
    void open_audio();

    // Runs passes until the window closes or the engine asks to quit; max_frames >= 0 stops
    // after that many frames. Returns the number of frames run.
    int run(Engine& engine, int max_frames = -1);
    // One pass; false when the application should end.
    bool step(Engine& engine);

    // Saved once the frame `frames_from_now` frames ahead (1: the next one) is drawn; logs
    // one line with the result. run(engine, n) after request_screenshot(path, n) shows the
    // last of the n frames.
    void request_screenshot(std::filesystem::path path, int frames_from_now = 1) {
        m_screenshot = std::move(path);
        m_screenshot_in = frames_from_now < 1 ? 1 : frames_from_now;
        m_screenshot_saved.reset();
    }
    // Whether the requested screenshot was saved; nullopt while it has not been taken yet.
    std::optional<bool> screenshot_saved() const { return m_screenshot_saved; }
    // Saves the frame drawn last.
    bool save_png(const std::filesystem::path& path, std::string* error = nullptr) const {
        return m_renderer->save_png(path, error);
    }

    void toggle_fullscreen();
    bool fullscreen() const;
    // The window's place and size as the player last had it outside full screen (and not
    // maximised or minimised), in desktop coordinates; nullopt without a window.
    std::optional<WindowRect> windowed_rect() const;
    void set_size_listener(std::function<void(glm::vec2 size_px, float pixel_scale)> listener) {
        m_size_listener = std::move(listener);
    }
    // Receives each frame drawn with present_offscreen, after it is complete.
    void set_presenter(std::function<void(const SDL_Surface& frame)> presenter) {
        m_presenter = std::move(presenter);
    }
    // With present_offscreen: the frame is drawn at this fraction of the window's drawing
    // pixels per side (clamped into (0, 1]) and the presenter gets the smaller frame, to be
    // scaled up (ResolutionController chooses it). The game still lays out at the window's
    // full size: fb::Screen keeps it, and says the scale in render_scale().
    void set_render_scale(float scale);
    float render_scale() const { return m_render_scale; }
    // Whether the last step drew a frame (a held or replaced pass draws none).
    bool drew_last_step() const { return m_drew; }
    // The colour behind everything (the world renderer usually covers it).
    void set_clear_color(Rgba color) { m_clear = color; }

  private:
    void handle(const SDL_Event& e, Engine& engine);
    void update_screen_size();
    void release_dropped_pictures();
    void open_window(const SdlAppOptions& options);
    void note_windowed_rect();

    SDL_Window* m_window = nullptr;
    struct SDL_Renderer* m_sdl_renderer = nullptr;  // the window's (owned here)
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlInput> m_input;
    std::unique_ptr<SdlAudioDevice> m_audio;
    std::unique_ptr<SdlDevice> m_device;
    DrawList m_list;
    std::optional<std::filesystem::path> m_screenshot;
    int m_screenshot_in = 0;  // frames until the screenshot is taken
    std::optional<bool> m_screenshot_saved;
    std::function<void(glm::vec2, float)> m_size_listener;
    std::function<void(const SDL_Surface&)> m_presenter;
    bool m_present_offscreen = false;
    float m_render_scale = 1.0f;
    glm::ivec2 m_full_px{0};  // with present_offscreen: the window's drawing pixels
    bool m_drew = false;
    std::uint64_t m_dropped_at_trim = 0;  // the picture cache's dropped bytes at the last trim
    glm::vec2 m_size_px{0.0f};
    Rgba m_clear{0, 0, 0, 255};
    std::uint64_t m_last_counter = 0;
    bool m_quit = false;
    float m_pixel_ratio = 0.0f;
    std::vector<std::pair<LogLevel, std::string>> m_start_lines;  // logged at the first pass
    WindowRect m_windowed{};                                      // see windowed_rect()
    bool m_own_fullscreen = false;  // the window made to cover its screen by us
};

}  // namespace fb
