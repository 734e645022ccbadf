#pragma once
// The longest side of a world picture at scale 1, never zero: sprites are scaled by it to a
// length in world units.

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/render/picture.h"

namespace game::gameplay {

inline float longest_side(const fb::PictureRef& picture) {
    const glm::vec2 size = picture->world_size();
    return std::max({size.x, size.y, 1e-3f});
}

}  // namespace game::gameplay
