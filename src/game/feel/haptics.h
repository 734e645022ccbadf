#pragma once
// The vibration of each event of play: buzzes and pauses in milliseconds (on, off, on...),
// short enough never to overlap the next bite. The device plays them while the player's
// "Vibration" setting is on.

#include <array>
#include <span>

namespace game::feel {

enum class Buzz { Bite, ObjectiveBite, Pickup, Death, LevelComplete };

inline std::span<const int> buzz_pattern(Buzz b) {
    static constexpr std::array<int, 1> kBite{12};
    static constexpr std::array<int, 1> kObjectiveBite{28};
    static constexpr std::array<int, 3> kPickup{18, 50, 18};
    static constexpr std::array<int, 3> kDeath{90, 60, 160};
    static constexpr std::array<int, 5> kLevelComplete{30, 60, 30, 60, 120};
    switch (b) {
        case Buzz::Bite:
            return kBite;
        case Buzz::ObjectiveBite:
            return kObjectiveBite;
        case Buzz::Pickup:
            return kPickup;
        case Buzz::Death:
            return kDeath;
        case Buzz::LevelComplete:
            return kLevelComplete;
    }
    return kBite;
}

}  // namespace game::feel
