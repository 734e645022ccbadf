#pragma once
// The scales fish are made and grown at. The scene sizes each template's colliders, number
// and picture for these scales; the flow sets them when it spawns a copy.

namespace game {

// The player fish spawns at this scale (0.8 world units long) and grows bite by bite up to
// kPlayerMaxScale (2 long).
inline constexpr float kPlayerSpawnScale = 0.1f;
inline constexpr float kPlayerMaxScale = 0.25f;
// A boss spawns at this scale (3.2 long), so a grown player can face it.
inline constexpr float kBossScale = 0.2f;

}  // namespace game
