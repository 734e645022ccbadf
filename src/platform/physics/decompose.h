#pragma once
// Splitting a polygon outline into convex pieces that the overlap test can take (at most
// 8 points each).

#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/geometry.h"

namespace fb {

// Largest number of points in one convex piece (what the overlap test accepts).
inline constexpr std::size_t kMaxPieceVertices = 8;

// Splits a simple polygon (either winding, concave allowed, any number of points) into convex
// pieces of 3 to kMaxPieceVertices points each, counter-clockwise, with no repeated points and
// no point on a straight line between its neighbours. The pieces cover the polygon exactly and
// do not overlap each other.
//
// Repeated points (closer than a millionth of the polygon's size) and points on a straight
// line between their neighbours are dropped first. The tolerances are relative to the polygon's
// size, because the outline is scaled later: ColliderShape checks every piece again against
// the overlap test's absolute limits once the scale is known.
//
// Throws GeometryError for a non-finite point, fewer than 3 distinct points, zero area or an
// outline that crosses or touches itself.
std::vector<std::vector<glm::vec2>> decompose_convex(std::span<const glm::vec2> polygon);

}  // namespace fb
