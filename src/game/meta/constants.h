#pragma once
// Constants: the class-wide payout dispatch of rewarded videos. The reward type of the
// latest request decides the effect ("Unlock", "Revive", a few types that only log); the
// time scale is set back to 1 in every case.

#include <string>

namespace game {

struct Constants {
    static void RewardedAd(const std::string& rewardType);
};

}  // namespace game
