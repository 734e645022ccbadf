#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

fb::Handle<fb::SceneObject> build_pause_panel(const Ui& ui,
                                              const fb::Handle<fb::SceneObject>& canvas,
                                              const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "PausePanel", true);
    fb::Handle<fb::SceneObject> card = ui.card(panel, {1040.0f, 560.0f});
    ui.label(card, "Title", "Paused", {0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 130.0f}, kTitleText,
             true);
    ui.button(card, "Resume", "Resume", {0.5f, 0.0f}, {-220.0f, 140.0f}, kPrimary)
        ->add_binding(m.pause, "Resume");
    // Home is the game's own Home; the pause lets go first, so that the reload's frame runs.
    auto home = ui.button(card, "Home", "Home", {0.5f, 0.0f}, {220.0f, 140.0f}, kSecondary);
    home->add_binding(m.pause, "Resume");
    home->add_binding(m.gm, "Home");
    m.pause->PausedPanel = panel;
    return panel;
}

}  // namespace game::gameplay
