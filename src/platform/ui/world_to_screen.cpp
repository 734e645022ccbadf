/*
 * Builds the orthographic view as a lambda that holds centre and half_height by value, so it can
 * outlive the call.
 */
#include "platform/ui/world_to_screen.h"

#include "platform/render/screen.h"

namespace fb {

WorldToScreen orthographic_world_to_screen(glm::vec2 centre, float half_height) {
    return [centre, half_height](const glm::vec3& world) {
        glm::vec2 window = Screen::window_size();
        // Height alone sets the scale: 1080 pixels at half_height 5 give 108 per unit, and a wider
        // window shows more at the sides.
        float px_per_unit = window.y / (2.0f * half_height);
        return glm::vec2(window.x * 0.5f + (world.x - centre.x) * px_per_unit,
                         window.y * 0.5f - (world.y - centre.y) * px_per_unit);
    };
}

}  // namespace fb
