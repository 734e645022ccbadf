#pragma once
// How the player fish's diagnostic lines print numbers: floats in their shortest exact form
// (8, 0.125), vectors with two decimals per axis: (0.10, 0.10, 0.10).

#include <string>

#include <glm/glm.hpp>

namespace game {

std::string float_text(float value);
std::string vector_text(const glm::vec3& v);

}  // namespace game
