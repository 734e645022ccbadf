#include "game/meta/constants.h"

#include <array>
#include <string_view>

#include "game/meta/fish_shop.h"
#include "game/state/revive.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {

namespace {

// Reward types of other games' videos that this dispatch knows but only logs.
constexpr std::array<std::string_view, 8> kLoggedTypes = {
    "Double",     "Ammo",         "PrimaryOne", "SecondaryOne",
    "PrimaryTwo", "SecondaryTwo", "Continue",   "Cash"};

// Sets the time scale back to 1 when the dispatch ends, also when an effect fails on a
// missing object: a failed payout must not leave the game paused.
struct ResumeTime {
    ~ResumeTime() {
        if (fb::Engine::has_current()) fb::Engine::current().clock().set_time_scale(1.0f);
    }
};

}  // namespace

void Constants::RewardedAd(const std::string& rewardType) {
    ResumeTime resume;
    if (rewardType == "Unlock") {
        UnlockClickedFish();
    } else if (rewardType == "Revive") {
        RestoreRevivedPlayer();
    } else {
        for (std::string_view type : kLoggedTypes) {
            if (rewardType == type) {
                fb::Log::line("Video Complete" + rewardType);
                break;
            }
        }
    }
}

}  // namespace game
