#pragma once
// Where things are in the gameplay scene's sea, in world units.

namespace game::gameplay {

// Fish are placed at x in [-10, 10], y in [-10, 9] by the level build and wander inside
// [-15, 15] (Patrol's defaults), so the player's rectangle matches the wander square: every
// fish can be reached and nothing swims where the player cannot follow.
inline constexpr float kPlayerMaxX = 15.0f;
inline constexpr float kPlayerMaxY = 14.5f;
// The camera shows 5 units above and below its centre (10 units of sea on a screen's height:
// a 0.8-unit player fish is clearly visible on a phone, and there is room to see fish
// coming). Its rectangle keeps the player's rectangle on screen from 16:9 (8.9 units to each
// side) to 21:9 (11.7), while the backdrop (44 x 32) still covers the widest view.
inline constexpr float kCameraHalfHeight = 5.0f;
inline constexpr float kCameraMaxX = 8.0f;
inline constexpr float kCameraMaxY = 9.5f;
inline constexpr float kSeaHalfWidth = 22.0f;
inline constexpr float kSeaHalfHeight = 16.0f;

}  // namespace game::gameplay
