#include "game/art/art.h"
#include "game/flow/level_label.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

// No background: the sea shows behind the main menu.
fb::Handle<fb::SceneObject> build_main_menu(const Ui& ui, const fb::Handle<fb::SceneObject>& canvas,
                                            const Managers& m, fb::Handle<fb::Button>& play) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel0 MainMenu", false);
    const glm::vec2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f}, mid{0.5f, 0.5f};
    // Portrait: the corner buttons share the top row, the logo and the tagline sit under it
    // and above the settings panel's place (the middle of the right side), and the level,
    // Play and the shop are stacked below that place.
    auto logo = ui.rect(panel, "Logo", top, top, {0.0f, -90.0f}, {620.0f, 320.0f});
    ui.image(logo, kWhite, art::picture(art::kLogo));
    Ui::portrait(logo, top, top, {0.0f, -190.0f}, {580.0f, 300.0f});
    auto tagline = ui.label(panel, "Tagline", "Eat. Grow. Beat the boss.", top, {0.0f, -460.0f},
                            {1000.0f, 70.0f}, kBodyText);
    Ui::portrait(tagline->object_handle(), top, mid, {0.0f, -530.0f}, {1000.0f, 70.0f});
    // Which level Play starts, just above the button.
    auto level =
        ui.label(panel, "Level", "", bottom, {0.0f, 400.0f}, {600.0f, 70.0f}, kBodyText, true);
    level->object().add_component<LevelLabel>();
    Ui::portrait(level->object_handle(), bottom, mid, {0.0f, 460.0f}, {600.0f, 70.0f});
    play = ui.button(panel, "Play", "Play", bottom, {0.0f, 260.0f}, kPrimary, {520.0f, 170.0f});
    Ui::portrait(play->object_handle(), bottom, mid, {0.0f, 320.0f}, {520.0f, 160.0f});
    // Bottom left: the settings panel takes the right side when it is open.
    auto shop = ui.button(panel, "ShopButton", "Shop", {0.0f, 0.0f},
                          {kMargin + 170.0f, kMargin + 75.0f}, kSecondary, {340.0f, 150.0f});
    shop->add_binding(m.panels, "ShowPanel", panel_index(Panel::Shop));
    Ui::portrait(shop->object_handle(), bottom, mid, {0.0f, 150.0f}, {520.0f, 140.0f});
    auto settings_button =
        ui.button(panel, "SettingsButton", "", {0.0f, 1.0f},
                  {kFpsClearance + 70.0f, -kMargin - 70.0f}, kClear, {140.0f, 140.0f});
    // Portrait: left of the sound button, as the frame-rate label is wider on this canvas.
    Ui::portrait(settings_button->object_handle(), {1.0f, 1.0f}, mid,
                 {-kMargin - 140.0f - 30.0f - 70.0f, -kMargin - 70.0f}, {140.0f, 140.0f});
    settings_button->set_accessible_name("Settings");
    ui.image(ui.fill(settings_button->object_handle(), "Icon"), kWhite,
             art::picture(art::kSettingsIcon));
    settings_button->add_binding(m.settings, "SettingClick");

    // The sound button: its picture's native size is its size (VolumeFunc resizes it).
    fb::Handle<fb::SceneObject> sound = ui.rect(panel, "VolumeButton", {1.0f, 1.0f}, {1.0f, 1.0f},
                                                {-kMargin, -kMargin}, {140.0f, 140.0f});
    auto sound_image = ui.image(sound, kWhite, m.gm->Unmute, true);
    sound_image->set_native_size();
    auto sound_button = sound->add_component<fb::Button>();
    sound_button->set_accessible_name("Sound");
    sound_button->add_binding(m.gm, "VolumeFunc");
    m.gm->VolumeButton = sound;
    return panel;
}

}  // namespace game::gameplay
