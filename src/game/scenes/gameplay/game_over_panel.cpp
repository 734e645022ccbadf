/*
 * Builds the card shown when a run ends. Its three text lines start empty and are handed to a
 * DeathSummary on the card, while the two buttons call the game manager directly.
 */
#include "game/meta/death_summary.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

fb::Handle<fb::SceneObject> build_game_over_panel(const Ui& ui,
                                                  const fb::Handle<fb::SceneObject>& canvas,
                                                  const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel8 GameOver", true);
    fb::Handle<fb::SceneObject> card = ui.card(panel, {1040.0f, 760.0f});
    ui.label(card, "Title", "Game Over", {0.5f, 1.0f}, {0.0f, -100.0f}, {1000.0f, 130.0f},
             kTitleText, true);
    // What happened, on which level, and how far the objective had come.
    auto summary = card->add_component<DeathSummary>();
    // The three rows are 60 high at 170, 85 and 20, so the steps of 85 and 65 leave 25 free under
    // the cause and only 5 under the level.
    summary->CauseText =
        ui.label(card, "Cause", "", {0.5f, 0.5f}, {0.0f, 170.0f}, {1000.0f, 60.0f}, 44.0f, true);
    summary->CauseText->set_color(kCauseColor);
    summary->LevelText =
        ui.label(card, "Level", "", {0.5f, 0.5f}, {0.0f, 85.0f}, {1000.0f, 60.0f}, kBodyText);
    summary->ProgressText =
        ui.label(card, "Progress", "", {0.5f, 0.5f}, {0.0f, 20.0f}, {1000.0f, 60.0f}, kBodyText);
    // The action is bound by its name as a string, so renaming it on the manager means changing it
    // here too.
    ui.button(card, "Retry", "Retry", {0.5f, 0.0f}, {-220.0f, 140.0f}, kPrimary)
        ->add_binding(m.gm, "Retry");
    ui.button(card, "Home", "Home", {0.5f, 0.0f}, {220.0f, 140.0f}, kSecondary)
        ->add_binding(m.gm, "Home");
    return panel;
}

}  // namespace game::gameplay
