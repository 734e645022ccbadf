#pragma once
// The shop's price table: one row per playable fish, in the order of the playable fish.
// A level pays 250 coins (GameManager::kLevelPayout), so the coin fish cost 2, 4 and 8 levels of
// play; two fish are unlocked by watching a video instead, so a player who does not want to grind
// has a way in.

#include <vector>

#include "game/meta/fish_shop.h"

namespace game {

std::vector<FishShop::PriceAndAds> shop_rows();

}  // namespace game
