#pragma once
// FishShop: the character-selection panel: previews, prices, buying with coins or unlocking
// by a rewarded video. The selection buttons themselves are built by GameManager.

#include <cstdint>
#include <string>
#include "game/state/class_wide.h"

#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/scene_object.h"
#include "platform/render/picture.h"

namespace fb {
class Image;
class Text;
}  // namespace fb

namespace game {

class FishShop : public fb::ComponentOf<FishShop> {
  public:
    static constexpr std::string_view kTypeName = "FishShop";
    static void declare_operations(fb::OperationTable& ops);

    struct PriceAndAds {
        bool Ads = false;
        std::int32_t price = 0;
    };

    static inline ClassInstance<FishShop> Instance;

    fb::List<fb::PictureRef> Fish_Sprites;         // scene: the name is the display name
    fb::Handle<fb::SceneObject> LockButtonPrefab;  // scene: template
    fb::Handle<fb::Image> SelectedFish_Image;      // scene
    fb::Handle<fb::Text> SelectedFishName;         // scene
    fb::List<PriceAndAds> Price_Bool_List;         // scene
    std::string Buy = "Buy";
    std::string WatchAd = "Watch Ad";
    fb::Handle<fb::SceneObject> BuyButton;  // scene: child 0 is the ad badge
    fb::Handle<fb::Text> BuyButtonText;     // scene
    fb::Handle<fb::Text> CoinsText;         // scene
    // A line on the preview card: "Not enough coins" for a while after a Buy the coins do
    // not cover, "Tap to use" once a fish is bought or unlocked, until the next tile is tapped.
    fb::Handle<fb::Text> MessageText;  // scene
    static constexpr float kMessageSeconds = 2.0f;

    void Show_SelectedFish(int index);
    void Show_Fish_Prices(int index);
    void Hide_BuyButton();
    void BuyFish();
    void LockAllButtons();
    void Check_Shop_Prefs();
    void Spawn_ShopLock_Buttons();
    void HideMessage();
    // Shows `text` in MessageText; seconds > 0 hides it again after that much game time.
    void show_message(const std::string& text, float seconds);

  protected:
    void on_create() override;
    void on_start() override;
};

// The effect of an "Unlock" payout: the fish of the last clicked button is unlocked for good.
void UnlockClickedFish();

}  // namespace game
