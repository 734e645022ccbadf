/*
 * Builds a modal card with a question, a row of five stars and two buttons bound to PanelsManager.
 * The stars are plain images without a binding; only the buttons act. The panel and its later
 * button both start inactive, and PanelsManager gets the later button's handle.
 */
#include "game/art/art.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

// The rate-us prompt; its later button appears 5 seconds after the prompt.
fb::Handle<fb::SceneObject> build_rate_us_panel(const Ui& ui,
                                                const fb::Handle<fb::SceneObject>& canvas,
                                                const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel4 RateUs", true);
    fb::Handle<fb::SceneObject> card = ui.card(panel, {1040.0f, 680.0f});
    ui.label(card, "Title", "Enjoying Finbite?", {0.5f, 1.0f}, {0.0f, -100.0f}, {1000.0f, 120.0f},
             kTitleText, true);
    // This box spans y 35 to 115 from the card's centre and the stars reach up to 0, so 35 units
    // lie between them.
    ui.label(card, "Ask", "A rating helps other players find us.", {0.5f, 0.5f}, {0.0f, 75.0f},
             {980.0f, 80.0f}, kBodyText);
    // The stars stay clear of the ask when it wraps to two lines.
    for (int i = 0; i < 5; ++i)
        ui.image(ui.rect(card, "Star", {0.5f, 0.5f}, {0.5f, 0.5f},
                         {-240.0f + 120.0f * static_cast<float>(i), -50.0f}, {100.0f, 100.0f}),
                 kWhite, art::picture(art::kStar));
    ui.button(card, "RateUs", "Rate Us", {0.5f, 0.0f}, {-220.0f, 120.0f}, kPrimary)
        ->add_binding(m.panels, "RateUs");
    auto later = ui.button(card, "Later", "Later", {0.5f, 0.0f}, {220.0f, 120.0f}, kSecondary);
    later->add_binding(m.panels, "HideSpecific_Panel", panel_index(Panel::RateUs));
    // The settings panel's Rate button calls ShowPanel and then Show_LaterButton.
    later->object().set_active(false);
    m.panels->RateUsLater_Button = later->object_handle();
    return panel;
}

}  // namespace game::gameplay
