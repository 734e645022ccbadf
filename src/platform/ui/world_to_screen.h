#pragma once
// How the UI finds where a world point appears in the window (for world-space labels). The
// camera owner gives the UiSystem its own mapping; until then the UiSystem uses an
// orthographic view centred on the world origin that shows 5 world units above and below
// the centre, whatever the window size.

#include <functional>

#include <glm/glm.hpp>

namespace fb {

// World position (x right, y up) -> window pixels (origin top left, y down).
using WorldToScreen = std::function<glm::vec2(const glm::vec3& world)>;

// An orthographic view centred on `centre` showing `half_height` world units above and below
// it, mapped onto the current window size (Screen) at each call.
WorldToScreen orthographic_world_to_screen(glm::vec2 centre = {0.0f, 0.0f},
                                           float half_height = 5.0f);

}  // namespace fb
