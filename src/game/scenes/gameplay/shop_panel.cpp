#include "game/art/art.h"
#include "game/meta/shop_grid.h"
#include "game/meta/shop_tile_tag.h"
#include "game/scenes/gameplay/builders.h"
#include "platform/ui/ui_rect.h"

namespace game::gameplay {
namespace {

constexpr fb::Rgba kShopBackground{6, 30, 56, 255};
constexpr fb::Rgba kInUse{96, 220, 120, 255};

}  // namespace

fb::Handle<fb::SceneObject> build_shop_panel(const Ui& ui,
                                             const fb::Handle<fb::SceneObject>& canvas,
                                             const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel3 Shop", true);
    FishShop& shop = *m.shop;
    // Opaque: the main menu must not show through the shop.
    panel->child_ref(0).get_component<fb::Image>()->set_color(kShopBackground);
    auto title = ui.label(panel, "Title", "Fish Shop", {0.5f, 1.0f}, {0.0f, -90.0f},
                          {900.0f, 120.0f}, kTitleText, true);
    // Portrait: under the coins, which take the top right of a narrow canvas.
    Ui::portrait(title->object_handle(), {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -230.0f},
                 {900.0f, 120.0f});
    // Two rounded cards of the same height: the fish to choose from, and the chosen one with
    // its name and price.
    // Side by side in landscape; in portrait the grid above the chosen fish.
    const glm::vec2 mid{0.5f, 0.5f};
    auto grid_card =
        ui.rect(panel, "GridCard", mid, {1.0f, 0.5f}, {-20.0f, -40.0f}, {740.0f, 580.0f});
    ui.image(grid_card, kCard)->set_corner_radius(48.0f);
    Ui::portrait(grid_card, mid, mid, {0.0f, 320.0f}, {740.0f, 580.0f});
    auto preview_card =
        ui.rect(panel, "PreviewCard", mid, {0.0f, 0.5f}, {20.0f, -40.0f}, {620.0f, 580.0f});
    ui.image(preview_card, kCard)->set_corner_radius(48.0f);
    Ui::portrait(preview_card, mid, mid, {0.0f, -300.0f}, {740.0f, 580.0f});
    fb::Handle<fb::SceneObject> content =
        ui.rect(panel, "Content", mid, {1.0f, 0.5f}, {-45.0f, -40.0f}, {690.0f, 460.0f});
    Ui::portrait(content, mid, mid, {0.0f, 320.0f}, {690.0f, 460.0f});
    content->add_component<ShopGrid>();
    m.gm->Character_Selection_Content = content;

    fb::Handle<fb::SceneObject> preview =
        ui.rect(panel, "Preview", {0.5f, 0.5f}, {0.0f, 0.5f}, {80.0f, 70.0f}, {500.0f, 300.0f});
    Ui::portrait(preview, mid, mid, {0.0f, -190.0f}, {500.0f, 300.0f});
    shop.SelectedFish_Image = ui.image(preview, kWhite);
    shop.SelectedFishName = ui.label(panel, "FishName", "", {0.5f, 0.5f}, {330.0f, -145.0f},
                                     {500.0f, 80.0f}, 60.0f, true);
    Ui::portrait(shop.SelectedFishName->object_handle(), mid, mid, {0.0f, -405.0f},
                 {500.0f, 80.0f});
    auto buy = ui.button(panel, "BuyButton", "", {0.5f, 0.5f}, {330.0f, -260.0f}, kPrimary);
    Ui::portrait(buy->object_handle(), mid, mid, {0.0f, -520.0f}, kButtonSize);
    buy->add_binding(m.shop, "BuyFish");
    fb::Handle<fb::SceneObject> badge = ui.rect(buy->object_handle(), "AdBadge", {1.0f, 1.0f},
                                                {0.5f, 0.5f}, {-10.0f, -10.0f}, {90.0f, 90.0f});
    // The badge must be child 0 of the buy button; its caption comes after it.
    ui.image(badge, kWhite, art::picture(art::kAdBadge));
    badge->set_active(false);
    shop.BuyButtonText =
        ui.text(ui.fill(buy->object_handle(), "Caption"), "Buy", kButtonText, kInk, true);
    buy->object().set_active(false);
    shop.BuyButton = buy->object_handle();
    // Under the buy button: "Not enough coins" for a moment, or "Tap to use".
    shop.MessageText =
        ui.label(panel, "Message", "", mid, {330.0f, -355.0f}, {560.0f, 60.0f}, 44.0f, true);
    shop.MessageText->set_color(kCauseColor);
    Ui::portrait(shop.MessageText->object_handle(), mid, mid, {0.0f, -615.0f}, {560.0f, 60.0f});
    shop.MessageText->object().set_active(false);

    shop.CoinsText = ui.coins(panel);
    ui.button(panel, "Back", "Back", {0.0f, 0.0f}, {kMargin + 210.0f, kMargin + 65.0f}, kSecondary)
        ->add_binding(m.panels, "HideSpecific_Panel", panel_index(Panel::Shop));
    return panel;
}

// The selection button: the icon with the frame (child 0) and the lock (child 1); and the
// plain lock button.
void build_shop_button_templates(const Ui& ui, const Managers& m) {
    const glm::vec2 frame_size = m.gm->Selected->native_size();
    fb::Handle<fb::SceneObject> button = ui.engine.create_template("FishButton");
    auto rect = button->add_component<fb::UiRect>();
    rect->set_size_delta(glm::min(frame_size, glm::vec2(210.0f)));
    Ui::image(button, kWhite, {}, true);
    button->add_component<fb::Button>();
    fb::Handle<fb::SceneObject> frame = ui.fill(button, "Frame");
    Ui::image(frame, kWhite, m.gm->NullSprite, false);
    // The lock sits in the corner, so the locked fish still shows.
    fb::Handle<fb::SceneObject> lock =
        ui.rect(button, "Lock", {1.0f, 0.0f}, {1.0f, 0.0f}, {-6.0f, 6.0f}, {96.0f, 96.0f});
    Ui::image(lock, kWhite, art::picture(art::kLock), false);
    // On the lock: the price in a pill left of it, or the video badge.
    auto tag = button->add_component<ShopTileTag>();
    tag->Price = ui.rect(lock, "Price", {0.0f, 0.5f}, {1.0f, 0.5f}, {4.0f, 0.0f}, {112.0f, 52.0f});
    ui.image(tag->Price, kInk)->set_corner_radius(26.0f);
    tag->PriceText = ui.text(ui.fill(tag->Price, "Amount"), "", 36.0f, kPrimary, true);
    tag->VideoBadge =
        ui.rect(lock, "Video", {0.0f, 0.5f}, {1.0f, 0.5f}, {4.0f, 0.0f}, {64.0f, 64.0f});
    ui.image(tag->VideoBadge, kWhite, art::picture(art::kAdBadge));
    // The fish in use: a green pill along the tile's top.
    tag->InUse =
        ui.rect(button, "InUse", {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -4.0f}, {150.0f, 48.0f});
    ui.image(tag->InUse, kInUse)->set_corner_radius(24.0f);
    ui.text(ui.fill(tag->InUse, "Caption"), "In use", 34.0f, kInk, true);
    tag->InUse->set_active(false);
    m.gm->ButtonPrefab = button;

    fb::Handle<fb::SceneObject> alt = ui.engine.create_template("ShopLockButton");
    alt->add_component<fb::UiRect>()->set_size_delta({200.0f, 200.0f});
    Ui::image(alt, kWhite, art::picture(art::kLock), true);
    alt->add_component<fb::Button>();
    m.shop->LockButtonPrefab = alt;
}

}  // namespace game::gameplay
