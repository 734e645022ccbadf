#pragma once
// What a headless run needs to take a screenshot: something that draws a frame's draw list
// off screen and saves the pixels as PNG. The SDL backend makes them
// (app/window/window_runs.h); code that takes screenshots is given a factory, so that it does
// not depend on the backend being linked.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace fb {

class ScreenshotRenderer {
  public:
    virtual ~ScreenshotRenderer() = default;
    // The drawing area in pixels.
    virtual glm::ivec2 output_size() const = 0;
    // Clears the frame and draws the list.
    virtual void render(const DrawList& list) = 0;
    // Saves the frame drawn last; false, with the reason in `error`, when it cannot.
    virtual bool save_png(const std::filesystem::path& path, std::string* error) const = 0;
};

// A renderer of this size in pixels; throws (with the reason) when none can be had.
using ScreenshotRendererFactory =
    std::function<std::unique_ptr<ScreenshotRenderer>(glm::ivec2 size_px)>;

}  // namespace fb
