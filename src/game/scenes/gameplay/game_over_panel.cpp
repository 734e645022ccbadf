#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

fb::Handle<fb::SceneObject> build_game_over_panel(const Ui& ui,
                                                  const fb::Handle<fb::SceneObject>& canvas,
                                                  const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel8 GameOver", true);
    fb::Handle<fb::SceneObject> card = ui.card(panel, {1040.0f, 600.0f});
    ui.label(card, "Title", "Game Over", {0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 130.0f},
             kTitleText, true);
    ui.button(card, "Retry", "Retry", {0.5f, 0.0f}, {-220.0f, 140.0f}, kPrimary)
        ->add_binding(m.gm, "Retry");
    ui.button(card, "Home", "Home", {0.5f, 0.0f}, {220.0f, 140.0f}, kSecondary)
        ->add_binding(m.gm, "Home");
    return panel;
}

}  // namespace game::gameplay
