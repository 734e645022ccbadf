#include "game/meta/shop_rows.h"

namespace game {

std::vector<FishShop::PriceAndAds> shop_rows() {
    return {
        {.Ads = false, .price = 0},     // 0 Finn: the starter, always free
        {.Ads = false, .price = 500},   // 1 Coral: two levels
        {.Ads = true, .price = 0},      // 2 Bubbles: watch a video
        {.Ads = false, .price = 1000},  // 3 Marina: four levels
        {.Ads = true, .price = 0},      // 4 Goldie: watch a video
        {.Ads = false, .price = 2000},  // 5 Neptune: eight levels, the prize fish
    };
}

}  // namespace game
