#pragma once
// The runs that need the SDL backend: the game in a window, the offscreen screenshot, and the
// renderer behind a script's screenshots. The program reaches these through the module
// (app/sdl_backend.h); whatever links the backend calls them here.

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "app/screenshot_renderer.h"
#include "app/sdl_backend.h"

namespace fb {

// The window, until it closes; nullopt when no window can be opened here, once the reason is
// on standard error ("no display is available (...); running the headless demo instead").
std::optional<int> run_window(const WindowRunOptions& options);
// Renders the frames offscreen and saves the last one: 0, or 1 when it was not saved.
int run_screenshot(const ScreenshotRunOptions& options);
// The software renderer drawing into a surface of this size. Throws SdlError or FontError.
std::unique_ptr<ScreenshotRenderer> make_screenshot_renderer(glm::ivec2 size_px);

// All three, as the module hands them to the program.
const SdlBackend& sdl_backend();

}  // namespace fb
