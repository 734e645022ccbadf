#pragma once
// A small stand-in for the gameplay scene with just what revive, the shop and the ads reach:
// the panels, the player fish with its two polygon colliders, the in-game interface, the
// joystick, the stamina bar, the no-thanks button, the shop's widgets and lock overlays, an
// AdsManager on the local ad service. GameManager and PanelsManager sit on inactive objects
// so that their own scene start (the level build, the main menu) never runs; the fixture
// sets their class-wide instances itself, as their creation would.

#include <memory>
#include <string>
#include <vector>

#include "game/art/art.h"
#include "game/meta/ads_manager.h"
#include "game/meta/fish_shop.h"
#include "game/meta/shop_rows.h"
#include "game/player/player_controller.h"
#include "game/player/virtual_joystick.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/panels_manager.h"
#include "game/state/prefs.h"
#include "game/state/revive.h"
#include "platform/ads/ad_service.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "support/game_fixture.h"

namespace game::test {

// Formats loaded; an advertisement plays one real second and then closes itself.
inline fb::AdSettings quick_ads() {
    fb::AdSettings s;
    s.duration_s = 1.0;
    s.close_when_done = true;
    return s;
}

inline std::vector<glm::vec2> square(float half) {
    return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
}

struct MiniGameplay {
    fb::Handle<GameManager> gm;
    fb::Handle<PanelsManager> panels;
    fb::Handle<Revive> revive;
    fb::Handle<FishShop> shop;
    fb::Handle<AdsManager> ads;
    fb::Handle<fb::SceneObject> fish;  // the player fish

    fb::SceneObject& panel(Panel p) const { return panels->panel(p); }
    fb::PolygonCollider& own_collider() const {
        return *fish->get_component<fb::PolygonCollider>();
    }
    PlayerController& controller() const { return *fish->get_component<PlayerController>(); }
    fb::SceneObject& lock(int i) const { return gm->LockButtons_List[i].checked(); }
    const std::string& countdown() const { return revive->ReviveCountdown->text(); }
    bool no_thanks_shown() const {
        return gm->NoThanksButton->active_self() && gm->NoThanksText->active_self();
    }
};

inline fb::Handle<fb::SceneObject> ui_object(fb::Engine& e, const std::string& name,
                                             const fb::Handle<fb::SceneObject>& parent = {}) {
    auto o = e.create_object(name, parent);
    o->add_component<fb::UiRect>();
    return o;
}

inline fb::Handle<fb::Text> label(fb::Engine& e, const std::string& name, const std::string& text,
                                  const fb::Handle<fb::SceneObject>& parent = {}) {
    return ui_object(e, name, parent)->add_component<fb::Text>(text);
}

inline MiniGameplay build_mini_gameplay(fb::Engine& e) {
    MiniGameplay s;
    constexpr int kFish = 6;

    auto panel_root = e.create_object("Panels");
    auto panels_holder = e.create_object("PanelsManager");
    panels_holder->set_active(false);
    s.panels = panels_holder->add_component<PanelsManager>();
    PanelsManager::Instance = s.panels;
    for (int i = 0; i < kPanelCount; ++i) {
        auto p = ui_object(e, "Panel" + std::to_string(i), panel_root);
        p->set_active(false);
        s.panels->PanelsList.add(p);
    }

    auto gm_holder = e.create_object("GameManager");
    gm_holder->set_active(false);
    s.gm = gm_holder->add_component<GameManager>();
    GameManager::Instance = s.gm;
    GameManager& gm = *s.gm;
    gm.PlayerFishContainer = e.create_object("PlayerFishContainer");
    gm.Ui = ui_object(e, "Ui");
    auto joystick = ui_object(e, "Joystick");
    gm.Joystick = joystick->add_component<VirtualJoystick>();
    gm.StaminaBar = ui_object(e, "StaminaBar", gm.Ui)->add_component<fb::Image>();
    gm.StaminaBar->set_filled(true);
    gm.StaminaBar->set_fill_amount(0.0f);
    gm.NoThanksButton =
        ui_object(e, "NoThanksButton", s.panels->PanelsList[panel_index(Panel::Revive)]);
    gm.NoThanksText =
        ui_object(e, "NoThanksText", s.panels->PanelsList[panel_index(Panel::Revive)]);
    gm.NoThanksButton->set_active(false);
    gm.NoThanksText->set_active(false);
    gm.CoinsText = label(e, "CoinsText", "0", gm.Ui);

    // The player fish: its own polygon collider and its mouth's, as the templates carry them.
    s.fish = e.create_object("PlayerFish", gm.PlayerFishContainer);
    s.fish->set_tag("Player");
    s.fish->set_position({3, 4, 0});
    s.fish->add_component<fb::PolygonCollider>(square(0.4f))->set_trigger(true);
    s.fish->add_component<fb::RigidBody2D>();
    s.fish->add_component<PlayerController>()->set_enabled(false);  // no steering here
    s.fish->create_child("Mouth")
        ->add_component<fb::PolygonCollider>(square(0.2f))
        ->set_enabled(false);

    for (int i = 0; i < kFish; ++i) {
        gm.PlayerFish_List.add(e.create_template("Playable" + std::to_string(i)));
        auto button = ui_object(e, "FishButton" + std::to_string(i), gm.Ui);
        gm.Character_Selection_Buttons_List.add(ui_object(e, "Frame", button));
        gm.LockButtons_List.add(ui_object(e, "Lock", button));
    }

    auto revive_holder = e.create_object("Revive");
    s.revive = revive_holder->add_component<Revive>();
    s.revive->RevivePanel = s.panels->PanelsList[panel_index(Panel::Revive)];
    s.revive->ReviveCountdown =
        label(e, "Countdown", "10", s.panels->PanelsList[panel_index(Panel::Revive)]);

    auto shop_holder = e.create_object("FishShop");
    s.shop = shop_holder->add_component<FishShop>();
    FishShop& shop = *s.shop;
    for (int i = 0; i < kFish; ++i) shop.Fish_Sprites.add(art::picture(art::playable_preview(i)));
    shop.SelectedFish_Image = ui_object(e, "Preview", gm.Ui)->add_component<fb::Image>();
    shop.SelectedFishName = label(e, "FishName", "", gm.Ui);
    shop.Price_Bool_List = fb::List<FishShop::PriceAndAds>(shop_rows());
    shop.BuyButton = ui_object(e, "BuyButton", gm.Ui);
    ui_object(e, "AdBadge", shop.BuyButton);
    shop.BuyButtonText = label(e, "BuyLabel", "", shop.BuyButton);
    shop.BuyButton->set_active(false);
    shop.CoinsText = label(e, "ShopCoins", "", gm.Ui);

    // A first launch: the manager shows its popup (a stand-in here) and loads nothing.
    auto ads_holder = e.create_object("AdsManager");
    ads_holder->set_active(false);
    s.ads = ads_holder->add_component<AdsManager>();
    s.ads->adsConcentPopup = ui_object(e, "ConsentPopup");
    s.ads->adsConcentPopup->set_active(false);
    ads_holder->set_active(true);
    return s;
}

// The stand-in scene on a fresh engine with the local ad service wired in.
class MetaTest : public fb::test::GameTest {
  protected:
    explicit MetaTest(fb::AdSettings settings = quick_ads()) : service(settings) {
        engine().add_system(&service);
        AdsManager::service = &service;
        s = build_mini_gameplay(engine());
        frames(1);  // the start steps: the shop's preview, the ad service's set-up
    }
    ~MetaTest() override {
        AdsManager::service = nullptr;
        engine().remove_system(&service);
    }

    float time_scale() { return engine().clock().time_scale(); }
    // Runs frames of 1/60 s until `seconds` of real time have passed.
    void seconds(double real) { frames(static_cast<int>(real * 60.0 + 0.5)); }

    fb::AdService service;
    MiniGameplay s;
};

}  // namespace game::test
