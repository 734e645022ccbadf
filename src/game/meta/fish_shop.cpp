/*
 * Turns a tap on a fish into a preview, a price and, once paid for, a hidden lock. One index
 * addresses a fish's sprite, price row, lock and saved unlock key, so those lists must keep the
 * same order. BuyFish either takes coins and unlocks at once, or asks for an "Unlock" video, whose
 * payout comes back later through Constants::RewardedAd and UnlockClickedFish. Both ways work on
 * GameManager::Current_Click_Index and save the unlock in prefs, from which Check_Shop_Prefs hides
 * the locks again.
 */
#include "game/meta/fish_shop.h"

#include <string>

#include "game/meta/ads_manager.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/math/saturating.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

namespace {

constexpr float kPreviewScale = 0.5f;

}  // namespace

void FishShop::declare_operations(fb::OperationTable& ops) {
    ops.add("Show_SelectedFish", &FishShop::Show_SelectedFish);
    ops.add("Show_Fish_Prices", &FishShop::Show_Fish_Prices);
    ops.add("Hide_BuyButton", &FishShop::Hide_BuyButton);
    ops.add("BuyFish", &FishShop::BuyFish);
    ops.add("LockAllButtons", &FishShop::LockAllButtons);
    ops.add("Check_Shop_Prefs", &FishShop::Check_Shop_Prefs);
    ops.add("Spawn_ShopLock_Buttons", &FishShop::Spawn_ShopLock_Buttons);
    ops.add("HideMessage", &FishShop::HideMessage);
}

void FishShop::on_create() {
    Instance = handle();
}

void FishShop::on_start() {
    Show_SelectedFish(prefs::GetInt(keys::PlayerFishIndex, 0));
    CoinsText->set_text(std::to_string(GameManager::Coins));
}

void FishShop::Show_SelectedFish(int index) {
    const fb::PictureRef& sprite = Fish_Sprites[index];
    fb::Image& preview = SelectedFish_Image.checked();
    preview.set_picture(sprite);
    // The size follows the picture just set, so the order matters; the scale then halves it: a 400
    // by 300 picture shows as 200 by 150.
    preview.set_native_size();
    preview.object().set_local_scale(glm::vec3(kPreviewScale));
    SelectedFishName->set_text(sprite ? sprite->name() : std::string());
    // A line such as "Tap to use" belongs to the fish shown before and must not stand beside the
    // new one.
    HideMessage();
}

void FishShop::show_message(const std::string& text, float seconds) {
    if (!MessageText) return;
    // A hide still pending from an earlier message would cut this one short: a second failed Buy
    // 1.5 s after the first would lose its line after 0.5 s instead of 2 s.
    cancel_invoke("HideMessage");
    MessageText->set_text(text);
    MessageText->object().set_active(true);
    if (seconds > 0.0f) invoke("HideMessage", seconds);
}

void FishShop::HideMessage() {
    cancel_invoke("HideMessage");
    if (MessageText) MessageText->object().set_active(false);
}

void FishShop::Show_Fish_Prices(int index) {
    // An earlier selection or purchase may have hidden the button, so it is shown before the row
    // decides its text.
    BuyButton->set_active(true);
    const PriceAndAds& row = Price_Bool_List[index];
    fb::SceneObject& badge = BuyButton->child_ref(0);
    if (row.Ads) {
        BuyButtonText->set_text(WatchAd);
        badge.set_active(true);
    } else {
        BuyButtonText->set_text(Buy + " " + std::to_string(row.price));
        badge.set_active(false);
    }
    // Fish 0 is free, so there is nothing to buy and the button shown above goes away again.
    if (index == 0) Hide_BuyButton();
}

void FishShop::Hide_BuyButton() {
    BuyButton->set_active(false);
}

void FishShop::BuyFish() {
    const int c = GameManager::Current_Click_Index;
    const PriceAndAds& row = Price_Bool_List[c];
    if (row.Ads) {
        // Unlocked only when the video pays out (UnlockClickedFish).
        AdsManager::Instance()->ShowRewardedAd("Unlock");
        return;
    }
    // An exact balance is enough: 500 coins buy a fish at 500 and leave 0.
    if (GameManager::Coins < row.price) {
        fb::Log::line("Not Enough Money");
        show_message("Not enough coins", kMessageSeconds);
        return;
    }
    GameManager& gm = GameManager::Instance.checked();
    // Look the lock up before taking the coins, so that a bad index takes nothing.
    fb::SceneObject& lock = gm.LockButtons_List[c].checked();
    GameManager::Coins = fb::saturating_sub(GameManager::Coins, row.price);
    lock.set_active(false);
    Hide_BuyButton();
    // The unlock and the reduced balance are saved together, so that the stored coins match the
    // stored fish.
    prefs::SetInt(keys::Unlock(c), 1);
    prefs::SetInt(keys::Coins, GameManager::Coins);
    gm.UpdateCoins();
    CoinsText->set_text(std::to_string(GameManager::Coins));
    show_message("Tap to use", 0.0f);
}

void FishShop::LockAllButtons() {
    GameManager& gm = GameManager::Instance.checked();
    for (int i = 0; i < gm.PlayerFish_List.count(); ++i) gm.LockButtons_List[i]->set_active(true);
}

// Hides locks but shows none, so locks that should be visible must be shown beforehand, as
// LockAllButtons does. A fish without a saved value of 1 keeps its lock as it is.
void FishShop::Check_Shop_Prefs() {
    GameManager& gm = GameManager::Instance.checked();
    // The first fish is always free.
    gm.LockButtons_List[0]->set_active(false);
    for (int i = 0; i < gm.PlayerFish_List.count(); ++i)
        if (prefs::GetInt(keys::Unlock(i)) == 1) gm.LockButtons_List[i]->set_active(false);
}

void FishShop::Spawn_ShopLock_Buttons() {
    GameManager& gm = GameManager::Instance.checked();
    fb::Handle<FishShop> self = handle();
    for (int i = 0; i < gm.PlayerFish_List.count(); ++i) {
        fb::Handle<fb::SceneObject> button =
            engine().instantiate(LockButtonPrefab, gm.Character_Selection_Content);
        button->get_component<fb::Image>()->set_native_size();
        fb::Button& b = button->get_component<fb::Button>().checked();
        // The handlers run long after this loop, so each captures its own copy of i and a handle
        // to the shop.
        b.add_click_handler([self, i] { self->Show_SelectedFish(i); });
        b.add_click_handler([self, i] { self->Show_Fish_Prices(i); });
    }
}

void UnlockClickedFish() {
    // The index is read when the payout comes, not when the video was requested, so it must still
    // name the fish that was asked for.
    const int c = GameManager::Current_Click_Index;
    GameManager::Instance->LockButtons_List[c]->set_active(false);
    FishShop::Instance->Hide_BuyButton();
    prefs::SetInt(keys::Unlock(c), 1);
    FishShop::Instance->show_message("Tap to use", 0.0f);
}

}  // namespace game
