/*
 * Builds the card that ends a won level: a title, a row of stars, the coins earned and one button,
 * which hands control to the game manager. Everything on it is fixed when the scene is built.
 */
#include <string>

#include "game/art/art.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

fb::Handle<fb::SceneObject> build_level_complete_panel(const Ui& ui,
                                                       const fb::Handle<fb::SceneObject>& canvas,
                                                       const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel2 LevelComplete", true);
    fb::Handle<fb::SceneObject> card = ui.card(panel, {1040.0f, 640.0f});
    ui.label(card, "Title", "Level Complete!", {0.5f, 1.0f}, {0.0f, -100.0f}, {1000.0f, 120.0f},
             kTitleText, true);
    // Three stars, the middle one raised, and the reward in coins.
    for (int i = 0; i < 3; ++i) {
        // Gives -150, 0 and 150: stars 110 wide stand 40 apart, centred on the card, and the
        // middle one sits 25 higher.
        const float x = 150.0f * static_cast<float>(i - 1);
        ui.image(ui.rect(card, "Star", {0.5f, 0.5f}, {0.5f, 0.5f}, {x, i == 1 ? 105.0f : 80.0f},
                         {110.0f, 110.0f}),
                 kWhite, art::picture(art::kStar));
    }
    ui.image(ui.rect(card, "Coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {-110.0f, -45.0f}, {84.0f, 84.0f}),
             kWhite, art::picture(art::kCoin));
    // Appended rather than "+" + ...: GCC 12 warns about the concatenation of a constant.
    std::string reward = "+";
    // Read from the manager's constant, so a changed payout shows here without an edit.
    reward += std::to_string(GameManager::kLevelPayout);
    ui.label(card, "Reward", reward, {0.5f, 0.5f}, {50.0f, -45.0f}, {260.0f, 100.0f}, 72.0f, true);
    // Passes its own size, unlike the game over card's buttons, which keep the default.
    ui.button(card, "NextLevel", "Next Level", {0.5f, 0.0f}, {0.0f, 120.0f}, kPrimary,
              {480.0f, 150.0f})
        ->add_binding(m.gm, "NextLevel");
    return panel;
}

}  // namespace game::gameplay
