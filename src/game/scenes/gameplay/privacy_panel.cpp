/*
 * Builds a modal panel with a card that holds a title, a short text and two buttons, both bound to
 * PanelsManager. ui.panel returns it inactive, so it stays hidden until something activates it.
 */
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

// The privacy-policy prompt.
fb::Handle<fb::SceneObject> build_privacy_panel(const Ui& ui,
                                                const fb::Handle<fb::SceneObject>& canvas,
                                                const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel5 Privacy", true);
    fb::Handle<fb::SceneObject> card = ui.card(panel, {1040.0f, 640.0f});
    ui.label(card, "Title", "Your privacy", {0.5f, 1.0f}, {0.0f, -100.0f}, {1000.0f, 120.0f},
             kTitleText, true);
    ui.label(card, "About", "Finbite shows ads to stay free.\nRead how we handle your data.",
             {0.5f, 0.5f}, {0.0f, 40.0f}, {940.0f, 160.0f}, kBodyText);
    ui.button(card, "PrivacyPolicy", "Read Policy", {0.5f, 0.0f}, {-230.0f, 120.0f}, kPrimary)
        ->add_binding(m.panels, "PrivacyPolicy");
    // The index must be the one the settings panel's Privacy button passes to ShowPanel, or Close
    // would act on another panel.
    ui.button(card, "Close", "Close", {0.5f, 0.0f}, {230.0f, 120.0f}, kSecondary)
        ->add_binding(m.panels, "HideSpecific_Panel", panel_index(Panel::Privacy));
    return panel;
}

}  // namespace game::gameplay
