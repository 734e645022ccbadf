/*
 * Finds which fish a tile stands for by looking up the tile's second child in
 * GameManager::LockButtons_List, then uses that index for the price row and the in-use marker.
 */
#include "game/meta/shop_tile_tag.h"

#include <string>

#include "game/meta/fish_shop.h"
#include "game/state/game_manager.h"
#include "platform/ui/text.h"

namespace game {

void ShopTileTag::on_frame() {
    const GameManager& gm = GameManager::Instance.checked();
    const FishShop& shop = FishShop::Instance.checked();
    const fb::SceneObject* lock = object().child_count() > 1 ? &object().child_ref(1) : nullptr;
    int index = -1;
    for (int i = 0; i < gm.LockButtons_List.count(); ++i)
        if (gm.LockButtons_List[i].get() == lock) index = i;
    // A lock that is not in the list leaves -1, and a fish beyond the price table has no row;
    // either way the tile stays as it was.
    if (index < 0 || index >= shop.Price_Bool_List.count()) return;
    const FishShop::PriceAndAds& row = shop.Price_Bool_List[index];
    // Only a price that shows has a text (a tile's caption is its first text).
    const bool locked = lock && lock->active_self();
    PriceText->set_text(locked && !row.Ads ? std::to_string(row.price) : std::string());
    Price->set_active(!row.Ads);
    VideoBadge->set_active(row.Ads);
    InUse->set_active(index == GameManager::PlayerFishIndex);
}

}  // namespace game
