#pragma once
// The SDL backend as the program sees it. The program (finbite) does not link SDL: the
// backend, with SDL and every library SDL brings (display and sound servers, fonts, codecs),
// is a module of its own, finbite-sdl.so, loaded the first time a run needs a window or
// pixels. A headless run never maps any of it, and a machine without SDL still runs headless.
//
// The module is built from the backend (platform/sdl) and the window runs
// (app/window/window_runs.h) and takes everything else (the engine, the game, the app) from
// the program that loads it, which exports its symbols for that. It sits next to the program
// in the build folder, and in <libdir>/finbite once installed. Programs that link the backend
// (tests, benchmarks, the web page) call app/window/window_runs.h directly.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/game_app.h"
#include "app/screenshot_renderer.h"

namespace fb {

// The window: the game in a window until it is closed.
struct WindowRunOptions {
    game::GameAppOptions game;
    bool software = false;                  // the software renderer
    float pixel_ratio = 0.0f;               // 0: the display's
    std::optional<glm::ivec2> window_size;  // else the backend's default
    bool autoplay = false;                  // the bot steers
    std::optional<double> fps_report;       // seconds of play to time, then exit
};

// Frames drawn off screen, the last saved as PNG.
struct ScreenshotRunOptions {
    game::GameAppOptions game;
    std::filesystem::path file;
    int frames = 60;
    float pixel_ratio = 0.0f;
};

// The module's entry points.
struct SdlBackend {
    // The exit status; nullopt when no window can be opened here, once the reason is on
    // standard error (the caller runs the headless demo instead).
    std::optional<int> (*run_window)(const WindowRunOptions& options);
    // The exit status.
    int (*run_screenshot)(const ScreenshotRunOptions& options);
    // Throws, with the reason, when no renderer can be had.
    std::unique_ptr<ScreenshotRenderer> (*make_screenshot_renderer)(glm::ivec2 size_px);
};

// The name of the module's one exported function, which returns its SdlBackend.
inline constexpr const char* kSdlBackendEntry = "finbite_sdl_backend";
inline constexpr const char* kSdlBackendFile = "finbite-sdl.so";

// These two belong to the program (app/sdl_backend.cpp), not to finbite_app.
// Loads the module on the first call (every symbol bound at once, so that a missing one shows
// here rather than in the middle of a run) and returns its entry points; later calls return
// the same. nullptr, with the reason in `error`, when it cannot be loaded.
const SdlBackend* load_sdl_backend(std::string& error);

// A factory that loads the module when the first screenshot is asked for.
ScreenshotRendererFactory sdl_screenshot_renderers();

// Why no display can be reached whatever SDL would try, when the environment says so at once:
// no driver chosen (SDL_VIDEODRIVER) and neither DISPLAY nor WAYLAND_DISPLAY set. The program
// asks before it loads the module, so that it falls back to the headless demo without it.
inline std::optional<std::string> missing_display() {
    for (const char* name : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return std::nullopt;
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace fb
