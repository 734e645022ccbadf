#include <string>
#include <utility>

#include "game/art/art.h"
#include "game/feel/text_plate.h"
#include "game/flow/level_label.h"
#include "game/scenes/gameplay/builders.h"
#include "platform/ui/ui_rect.h"

namespace game::gameplay {
namespace {

constexpr fb::Rgba kBarBack{8, 24, 40, 200};
constexpr fb::Rgba kStaminaFill{96, 220, 120, 255};
constexpr fb::Rgba kObjectiveFill{255, 208, 64, 255};
constexpr float kPauseSize = 140.0f;
constexpr float kPortraitFpsClearance = 330.0f;

// A rounded bar `width` across: its back and, 6 in, the fill image (filled to `amount`).
fb::Handle<fb::Image> bar(const Ui& ui, const fb::Handle<fb::SceneObject>& frame, const char* name,
                          float width, fb::Rgba color, float amount) {
    ui.image(frame, kBarBack)->set_corner_radius(28.0f);
    // 6 in from each end, as wide as its frame is in either arrangement.
    (void)width;
    auto fill_rect =
        ui.rect(frame, name, {0.0f, 0.5f}, {0.0f, 0.5f}, {6.0f, 0.0f}, {-12.0f, 44.0f});
    fill_rect->get_component<fb::UiRect>()->set_anchors({0.0f, 0.5f}, {1.0f, 0.5f});
    auto fill = ui.image(fill_rect, color);
    fill->set_filled(true);
    fill->set_fill_amount(amount);
    fill->set_corner_radius(22.0f);
    return fill;
}

// A label whose words sit on a plate of their own: the holder keeps the label's rectangle
// (the camera keeps the fish clear of it), the plate and the words are its children.
fb::Handle<fb::Text> plated_label(const Ui& ui, const fb::Handle<fb::SceneObject>& holder,
                                  std::string words_name, const std::string& s, float font,
                                  fb::TextAlign align, glm::vec2 plate_anchor, float plate_height) {
    TextPlate& fit = *ui.plate(holder, plate_anchor, plate_height);
    // The words: inside the margin when they start at the left edge.
    auto words = ui.fill(holder, std::move(words_name));
    if (align == fb::TextAlign::Left)
        words->get_component<fb::UiRect>()->set_anchored_position({fit.Margin, 0.0f});
    auto text = Ui::text(words, s, font, kWhite, true, align);
    fit.Label = text;
    return text;
}

}  // namespace

void build_hud(const Ui& ui, const fb::Handle<fb::SceneObject>& in_game, const Managers& m) {
    GameManager& gm = *m.gm;
    fb::Handle<fb::SceneObject> hud = ui.fill(in_game, "Ui");
    gm.Ui = hud;
    // Top left: stamina, short enough to leave the objective clear on a 16:9 safe area.
    fb::Handle<fb::SceneObject> stamina = ui.rect(hud, "Stamina", {0.0f, 1.0f}, {0.0f, 1.0f},
                                                  {kFpsClearance, -kMargin}, {400.0f, 56.0f});
    gm.StaminaBar = bar(ui, stamina, "StaminaBar", 400.0f, kStaminaFill, 1.0f);
    // The caption on a plate of its own, as the objective's count: white on dark whatever
    // is left of the bar (dark words vanished into the bar's back as it drained).
    fb::Handle<fb::SceneObject> caption =
        ui.rect(stamina, "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 44.0f});
    fb::Handle<fb::Text> caption_words = ui.text(caption, "STAMINA", 36.0f, kWhite, true);
    ui.image(caption, kPlateColor)->set_corner_radius(22.0f);
    caption->add_component<TextPlate>()->Label = caption_words;
    const glm::vec2 top_left{0.0f, 1.0f}, top_mid{0.5f, 1.0f}, top_right{1.0f, 1.0f};
    // Portrait: the frame-rate label (in points) is wider on a canvas this narrow.
    Ui::portrait(stamina, top_left, top_left, {kPortraitFpsClearance, -kMargin}, {360.0f, 56.0f});

    // Top centre: the objective and its progress.
    fb::Handle<fb::SceneObject> title = ui.rect(hud, "ObjectiveText", {0.5f, 1.0f}, {0.5f, 0.5f},
                                                {0.0f, -kMargin - 30.0f}, {900.0f, 70.0f});
    gm.ObjectiveText = plated_label(ui, title, "Words", "Catch Fish", 56.0f, fb::TextAlign::Center,
                                    {0.5f, 0.5f}, 62.0f);
    fb::Handle<fb::SceneObject> objective = ui.rect(hud, "Objective", {0.5f, 1.0f}, {0.5f, 1.0f},
                                                    {0.0f, -kMargin - 80.0f}, {560.0f, 56.0f});
    gm.ObjectiveFillAmount = bar(ui, objective, "ObjectiveFill", 560.0f, kObjectiveFill, 0.0f);
    // The count on a plate of its own in the bar's middle: white on dark whatever the fill.
    fb::Handle<fb::SceneObject> count =
        ui.rect(objective, "Count", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 44.0f});
    gm.ObjectiveFishCount_Text = ui.text(count, "0 / 0", 40.0f, kWhite, true);
    ui.image(count, kPlateColor)->set_corner_radius(22.0f);
    count->add_component<TextPlate>()->Label = gm.ObjectiveFishCount_Text;
    // Portrait: the top row is stamina and the corner buttons; the objective goes under it.
    // The coins sit under the pause button, so the objective starts below them.
    Ui::portrait(title, top_mid, {0.5f, 0.5f}, {0.0f, -kMargin - 300.0f}, {kPortraitWidth, 70.0f});
    Ui::portrait(objective, top_mid, {0.5f, 1.0f}, {50.0f, -kMargin - 350.0f}, {560.0f, 56.0f});
    // The objective fish itself, left of its bar.
    auto picture = ui.image(ui.rect(objective, "ObjectiveFish", {0.0f, 0.5f}, {1.0f, 0.5f},
                                    {-16.0f, 0.0f}, {90.0f, 90.0f}),
                            kWhite);
    picture->object().add_component<ObjectivePicture>();
    // The level number, under the stamina bar.
    fb::Handle<fb::SceneObject> level_holder =
        ui.rect(hud, "LevelRow", {0.0f, 1.0f}, {0.0f, 1.0f}, {kFpsClearance, -kMargin - 70.0f},
                {460.0f, 56.0f});
    auto level = plated_label(ui, level_holder, "Level", "", 40.0f, fb::TextAlign::Left,
                              {0.0f, 0.5f}, 56.0f);
    level->object().add_component<LevelLabel>();
    Ui::portrait(level_holder, top_left, top_left, {kPortraitFpsClearance, -kMargin - 70.0f},
                 {360.0f, 56.0f});

    // Top right: the pause button in the corner, the coins left of it.
    auto pause = ui.button(hud, "PauseButton", "", {1.0f, 1.0f},
                           {-kMargin - kPauseSize * 0.5f, -kMargin - kPauseSize * 0.5f}, kClear,
                           {kPauseSize, kPauseSize});
    pause->set_accessible_name("Pause");
    ui.image(ui.fill(pause->object_handle(), "Icon"), kWhite, art::picture(art::kPauseIcon));
    pause->add_binding(m.pause, "Pause");
    gm.CoinsText = ui.coins(hud, true);
    fb::SceneObject& coins = *gm.CoinsText->object().parent_ptr();
    coins.get_component<fb::UiRect>()->set_anchored_position(
        {-kMargin - kPauseSize - 30.0f, -kMargin - (kPauseSize - 72.0f) * 0.5f});
    // Portrait: the coins under the pause button.
    Ui::portrait(coins.handle(), top_right, top_right, {-kMargin, -kMargin - kPauseSize - 20.0f},
                 {300.0f, 72.0f});
}

}  // namespace game::gameplay
