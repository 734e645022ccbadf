/*
 * Takes its direction from the indicator's forward axis and overrides its own world rotation and
 * position, so the arrow stays flat on screen however the indicator is tilted.
 */
#include "game/fish/pointer_arrow.h"

#include <cmath>

#include <glm/glm.hpp>

#include "game/fish/indicator_script.h"
#include "platform/core/scene_object.h"
#include "platform/math/rotation.h"
#include "platform/render/sprite.h"

namespace game {

void PointerArrow::on_frame() {
    fb::SceneObject& indicator = object().parent().checked();
    auto sprite = object().get_component<fb::SpriteRenderer>();
    auto script = indicator.get_component<IndicatorScript>();
    const bool has_target = script && script->Target != nullptr;
    if (sprite) sprite->set_visible(has_target);
    const glm::vec3 look = indicator.forward();
    // A look almost along z has no usable direction in the plane, and normalizing it could divide
    // by zero.
    if (!has_target || std::abs(look.x) + std::abs(look.y) < 1e-4f) return;
    // Zero degrees points up; a look of (1, 0) gives -90, a clockwise quarter turn to the right.
    const float degrees = glm::degrees(std::atan2(-look.x, look.y));
    object().set_rotation(fb::angle_axis(degrees, {0.0f, 0.0f, 1.0f}));
    const glm::vec2 towards = glm::normalize(glm::vec2(look.x, look.y));
    object().set_position(indicator.position() + glm::vec3(towards * kOrbit, 0.0f));
}

}  // namespace game
