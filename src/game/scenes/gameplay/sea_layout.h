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
// coming); tall windows see more (CameraBounds). CameraBounds chooses the camera's rectangle
// for the window's shape each frame, so that the fish at a wall stays clear of the HUD and
// the joystick: at a wall the view reaches up to about 6 units past the player's rectangle
// (under the joystick), which the backdrop (44 x 42) still covers.
inline constexpr float kCameraHalfHeight = 5.0f;
inline constexpr float kFishReach = 1.0f;  // half the length of a fully grown player fish
inline constexpr float kSeaHalfWidth = 22.0f;
inline constexpr float kSeaHalfHeight = 21.0f;
// The resolution of the sea's picture as a mesh (the renderer draws it at the window's).
inline constexpr float kSeaPixelsPerUnit = 32.0f;

}  // namespace game::gameplay
