#include "game/scenes/gameplay/builders.h"
#include "platform/ui/panel_slide.h"

namespace game::gameplay {

// The settings panel slides in from the right over the main menu. It fits between the sound
// button above it and the shop button below it, and right of the tagline, on every aspect
// ratio (the canvas is at least 1920 x 1080).
fb::Handle<fb::SceneObject> build_settings_panel(const Ui& ui,
                                                 const fb::Handle<fb::SceneObject>& main_menu,
                                                 const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.rect(main_menu, "Panel6 Settings", {1.0f, 0.5f},
                                                {1.0f, 0.5f}, {-kMargin, 0.0f}, {520.0f, 660.0f});
    const glm::vec2 row{380.0f, 110.0f};
    ui.image(panel, kCard, {}, true)->set_corner_radius(48.0f);
    panel->add_component<fb::PanelSlide>("SettingsClicked", glm::vec2(600.0f, 0.0f),
                                         glm::vec2(-kMargin, 0.0f), 0.4f);
    ui.label(panel, "Title", "Settings", {0.5f, 1.0f}, {0.0f, -65.0f}, {480.0f, 90.0f}, 64.0f,
             true);
    ui.button(panel, "Privacy", "Privacy", {0.5f, 1.0f}, {0.0f, -180.0f}, kSecondary, row)
        ->add_binding(m.panels, "ShowPanel", panel_index(Panel::Privacy));
    auto rate = ui.button(panel, "Rate", "Rate Us", {0.5f, 1.0f}, {0.0f, -310.0f}, kSecondary, row);
    rate->add_binding(m.panels, "ShowPanel", panel_index(Panel::RateUs));
    rate->add_binding(m.panels, "Show_LaterButton");
    ui.button(panel, "Quit", "Quit", {0.5f, 1.0f}, {0.0f, -440.0f}, kDanger, row)
        ->add_binding(m.gm, "Exit");
    ui.button(panel, "Close", "Close", {0.5f, 0.0f}, {0.0f, 85.0f}, kPrimary, row)
        ->add_binding(m.settings, "SettingClick");
    panel->set_active(false);
    m.settings->settingsPanel = panel;
    return panel;
}

}  // namespace game::gameplay
