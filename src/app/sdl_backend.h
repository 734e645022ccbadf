#pragma once
// The SDL backend's runs as the program calls them: the window, the offscreen screenshot, and
// the renderer behind a script's screenshots (app/window/window_runs.h makes them).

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

// Why no display can be reached whatever SDL would try, when the environment says so at once:
// no driver chosen (SDL_VIDEODRIVER) and neither DISPLAY nor WAYLAND_DISPLAY set.
inline std::optional<std::string> missing_display() {
    for (const char* name : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return std::nullopt;
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace fb
