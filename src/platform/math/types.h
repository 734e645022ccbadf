#pragma once
// The engine's vector and rotation types. They are GLM's own types under shorter names, so all
// of GLM's operators work on them. Two things to keep in mind:
// - a default-constructed Quat is not initialised; use identity_rotation() (rotation.h);
// - Quat's constructor takes (w, x, y, z), the scalar part first.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace fb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

}  // namespace fb
