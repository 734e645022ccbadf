#pragma once
// Where a draw puts a picture: mesh pixels (y up) to window pixels, turned by `degrees`,
// scaled, mirrored, centred at `at`. For tests of the renderer and its picture cache.

#include <cmath>

#include <glm/glm.hpp>

namespace fb::test {

inline glm::mat3 placed(glm::vec2 at, float scale, float degrees = 0.0f, bool mirrored = false) {
    const float a = glm::radians(degrees);
    const float sx = mirrored ? -scale : scale;
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(std::cos(a) * sx, std::sin(a) * sx, 0.0f);
    m[1] = glm::vec3(std::sin(a) * scale, -std::cos(a) * scale, 0.0f);
    m[2] = glm::vec3(at, 1.0f);
    return m;
}

}  // namespace fb::test
