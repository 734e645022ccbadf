/*
 * Each frame lifts the object by its speed and derives the sway from height, needing no stored
 * phase.
 */
#include "game/art/bubble_rise.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/scene_object.h"

namespace game {

void BubbleRise::on_frame() {
    glm::vec3 p = object().position();
    p.y += speed * frame_time();
    p.x += 0.15f * std::sin(p.y * 1.7f) * frame_time();
    if (p.y > top) p.y = -top;
    object().set_position(p);
}

}  // namespace game
