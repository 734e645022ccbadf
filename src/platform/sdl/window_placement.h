#pragma once
// Where the window opens: on a screen it fits, at a size it fits, or where the player left it.
// Plain arithmetic on rectangles, so that it is tested without a display; SdlApp asks SDL for
// the screens and hands them in.
//
// A first start opens on the first screen at 90 % of its usable area (the screen minus the
// desktop's panels), with the aspect of the whole screen, centred in the usable area: a
// window as upright as the screen it opens on. A remembered window opens at its place and
// size, shrunk to the usable area of the screen it overlaps most and moved inside it; one that
// overlaps no screen (the screen it was on is gone) opens as on a first start, with a note
// that says why.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace fb {

struct WindowRect {
    glm::ivec2 position{0};
    glm::ivec2 size{0};
    bool operator==(const WindowRect&) const = default;
};

struct DisplayArea {
    WindowRect bounds;  // the whole screen, in desktop coordinates
    WindowRect usable;  // without the desktop's panels (the bounds where there are none)
};

struct WindowPlacement {
    WindowRect rect;
    std::string note;  // empty, or why the remembered place was not used as it was
};

// The smallest window worth remembering; a smaller remembered size is not used.
inline constexpr int kMinWindowSide = 160;

// `displays` in SDL's order (the first is the primary screen); with none, `fallback` centred
// at the origin.
WindowPlacement place_window(const std::vector<DisplayArea>& displays,
                             const std::optional<WindowRect>& remembered,
                             glm::ivec2 fallback = {1280, 720});

// The window of a first start on this screen.
WindowRect fitted_window(const DisplayArea& display);

}  // namespace fb
