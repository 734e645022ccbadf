#include "game/scenes/gameplay/builders.h"
#include "platform/ui/panel_slide.h"

namespace game::gameplay {
namespace {

constexpr float kDrop = -40.0f;

}  // namespace

// The settings panel slides in from the right over the main menu, a little below the middle:
// under the sound button and right of the tagline on every aspect ratio (the canvas is at
// least 1920 x 1080, its safe area 3 % less each side), and above the level and Play in
// portrait.
fb::Handle<fb::SceneObject> build_settings_panel(const Ui& ui,
                                                 const fb::Handle<fb::SceneObject>& main_menu,
                                                 const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.rect(main_menu, "Panel6 Settings", {1.0f, 0.5f},
                                                {1.0f, 0.5f}, {-kMargin, kDrop}, {520.0f, 680.0f});
    // Landscape rows are as short as a thumb allows (44 pt on a 1170-pixel-high phone);
    // portrait has room for taller ones.
    const glm::vec2 row{380.0f, 124.0f};
    const glm::vec2 tall_row{380.0f, 140.0f};
    const glm::vec2 top{0.5f, 1.0f}, mid{0.5f, 0.5f};
    ui.image(panel, kCard, {}, true)->set_corner_radius(48.0f);
    panel->add_component<fb::PanelSlide>("SettingsClicked", glm::vec2(600.0f, kDrop),
                                         glm::vec2(-kMargin, kDrop), 0.4f);
    // Portrait: taller, for thumb-sized rows with room between them.
    Ui::portrait(panel, {1.0f, 0.5f}, {1.0f, 0.5f}, {-kMargin, kDrop}, {520.0f, 740.0f});
    ui.label(panel, "Title", "Settings", {0.5f, 1.0f}, {0.0f, -55.0f}, {480.0f, 90.0f}, 64.0f,
             true);
    auto privacy =
        ui.button(panel, "Privacy", "Privacy", {0.5f, 1.0f}, {0.0f, -162.0f}, kSecondary, row);
    privacy->add_binding(m.panels, "ShowPanel", panel_index(Panel::Privacy));
    Ui::portrait(privacy->object_handle(), top, mid, {0.0f, -170.0f}, tall_row);
    auto rate = ui.button(panel, "Rate", "Rate Us", {0.5f, 1.0f}, {0.0f, -309.0f}, kSecondary, row);
    rate->add_binding(m.panels, "ShowPanel", panel_index(Panel::RateUs));
    rate->add_binding(m.panels, "Show_LaterButton");
    Ui::portrait(rate->object_handle(), top, mid, {0.0f, -325.0f}, tall_row);
    auto quit = ui.button(panel, "Quit", "Quit", {0.5f, 1.0f}, {0.0f, -456.0f}, kDanger, row);
    quit->add_binding(m.gm, "Exit");
    Ui::portrait(quit->object_handle(), top, mid, {0.0f, -480.0f}, tall_row);
    auto close = ui.button(panel, "Close", "Close", {0.5f, 0.0f}, {0.0f, 77.0f}, kPrimary, row);
    close->add_binding(m.settings, "SettingClick");
    Ui::portrait(close->object_handle(), {0.5f, 0.0f}, mid, {0.0f, 105.0f}, tall_row);
    panel->set_active(false);
    m.settings->settingsPanel = panel;
    return panel;
}

}  // namespace game::gameplay
