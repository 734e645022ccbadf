#include <string>

#include "game/feel/feel_settings.h"
#include "game/scenes/gameplay/builders.h"
#include "platform/device/device.h"
#include "platform/ui/panel_slide.h"

namespace game::gameplay {
namespace {

constexpr float kDrop = -40.0f;
// The rows' captions: smaller than other buttons', so "Reduce motion: Off" fits one line.
constexpr float kRowText = 40.0f;
constexpr float kGap = 20.0f;

}  // namespace

// The settings panel slides in from the right over the main menu, a little below the middle:
// under the sound button and right of the tagline on every aspect ratio (the canvas is at
// least 1920 x 1080, its safe area 3 % less each side), and above the level and Play in
// portrait. Four rows: Privacy and Rate Us side by side, Vibration, Reduce motion, and Quit
// beside Close; where the application cannot end itself (a browser tab, where quitting
// would leave a frozen page) there is no Quit and Close takes the whole row.
fb::Handle<fb::SceneObject> build_settings_panel(const Ui& ui,
                                                 const fb::Handle<fb::SceneObject>& main_menu,
                                                 const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.rect(main_menu, "Panel6 Settings", {1.0f, 0.5f},
                                                {1.0f, 0.5f}, {-kMargin, kDrop}, {520.0f, 680.0f});
    // Landscape rows are as short as a thumb allows (44 pt on a 1170-pixel-high phone);
    // portrait has room for taller ones.
    const glm::vec2 row{460.0f, 124.0f};
    const glm::vec2 tall_row{460.0f, 140.0f};
    constexpr float kFirst = -162.0f, kStep = 140.0f;
    constexpr float kTallFirst = -170.0f, kTallStep = 155.0f;
    const glm::vec2 top{0.5f, 1.0f}, mid{0.5f, 0.5f};
    ui.image(panel, kCard, {}, true)->set_corner_radius(48.0f);
    panel->add_component<fb::PanelSlide>("SettingsClicked", glm::vec2(600.0f, kDrop),
                                         glm::vec2(-kMargin, kDrop), 0.4f);
    // Portrait: taller, for thumb-sized rows with room between them.
    Ui::portrait(panel, {1.0f, 0.5f}, {1.0f, 0.5f}, {-kMargin, kDrop}, {520.0f, 740.0f});
    ui.label(panel, "Title", "Settings", {0.5f, 1.0f}, {0.0f, -55.0f}, {480.0f, 90.0f}, 64.0f,
             true);

    // A button in row `r`: the whole row, or its left (side -1) or right (side 1) half.
    auto add = [&](const std::string& name, const std::string& caption, fb::Rgba color, int r,
                   int side) {
        const float i = static_cast<float>(r);
        const glm::vec2 size = side == 0 ? row : glm::vec2((row.x - kGap) * 0.5f, row.y);
        const glm::vec2 tall =
            side == 0 ? tall_row : glm::vec2((tall_row.x - kGap) * 0.5f, tall_row.y);
        const float s = static_cast<float>(side);
        auto b = ui.button(panel, name, caption, top,
                           {s * (size.x + kGap) * 0.5f, kFirst - kStep * i}, color, size);
        b->object().child_ref(0).get_component<fb::Text>()->set_font_size(kRowText);
        Ui::portrait(b->object_handle(), top, mid,
                     {s * (tall.x + kGap) * 0.5f, kTallFirst - kTallStep * i}, tall);
        return b;
    };
    auto privacy = add("Privacy", "Privacy", kSecondary, 0, -1);
    privacy->add_binding(m.panels, "ShowPanel", panel_index(Panel::Privacy));
    auto rate = add("Rate", "Rate Us", kSecondary, 0, 1);
    rate->add_binding(m.panels, "ShowPanel", panel_index(Panel::RateUs));
    rate->add_binding(m.panels, "Show_LaterButton");
    // The captions show the stored settings from the start: the panel (and so FeelSettings)
    // is created only when it is first opened.
    feel::load_settings();
    auto feel_rows = panel->add_component<FeelSettings>();
    auto vibration = add("Vibration", FeelSettings::vibration_caption(), kSecondary, 1, 0);
    vibration->add_binding(feel_rows, "ToggleVibration");
    feel_rows->VibrationCaption = vibration->object().child_ref(0).get_component<fb::Text>();
    auto motion = add("ReduceMotion", FeelSettings::reduce_motion_caption(), kSecondary, 2, 0);
    motion->add_binding(feel_rows, "ToggleReduceMotion");
    feel_rows->ReduceMotionCaption = motion->object().child_ref(0).get_component<fb::Text>();
    const bool quit = fb::Device::can_quit();
    if (quit) add("Quit", "Quit", kDanger, 3, -1)->add_binding(m.gm, "Exit");
    add("Close", "Close", kPrimary, 3, quit ? 1 : 0)->add_binding(m.settings, "SettingClick");
    panel->set_active(false);
    m.settings->settingsPanel = panel;
    return panel;
}

}  // namespace game::gameplay
