#pragma once
// Every key the game keeps in the persistent store. All values are 32-bit signed integers;
// flags are 1 (set) or 0 (cleared). No key is ever deleted or reset by the game.
//
// | key               | meaning                                  | default when absent |
// |-------------------|------------------------------------------|---------------------|
// | LevelNumber       | zero-based level to play                 | 0                   |
// | Coins             | coin balance                             | 0                   |
// | Rated             | the rate button was pressed              | 0                   |
// | Tutorial          | first-level tutorial finished            | 0 (tutorial mode)   |
// | BossTutorial      | boss tutorial finished                   | 0                   |
// | PlayerFishIndex   | selected playable fish                   | 0                   |
// | Unlock<n>         | fish n unlocked (only exactly 1 counts)  | 0                   |
// | isConsentYes      | consent answer (only presence is read)   | absent: ask         |
// | Vibration         | vibrate at the events of play            | 1 (on)              |
// | ReduceMotion      | calmer effects (game/feel/feel_settings) | the system's choice |

#include <string>
#include <string_view>

namespace game::keys {

inline constexpr std::string_view LevelNumber = "LevelNumber";
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view Rated = "Rated";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view BossTutorial = "BossTutorial";
inline constexpr std::string_view PlayerFishIndex = "PlayerFishIndex";
inline constexpr std::string_view isConsentYes = "isConsentYes";
inline constexpr std::string_view Vibration = "Vibration";
inline constexpr std::string_view ReduceMotion = "ReduceMotion";

// "Unlock" followed by the fish index in decimal, no separator: Unlock3, Unlock12.
inline std::string Unlock(int fish_index) {
    return "Unlock" + std::to_string(fish_index);
}

}  // namespace game::keys
