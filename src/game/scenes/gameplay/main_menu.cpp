#include "game/art/art.h"
#include "game/flow/level_label.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

// No background: the sea shows behind the main menu.
fb::Handle<fb::SceneObject> build_main_menu(const Ui& ui, const fb::Handle<fb::SceneObject>& canvas,
                                            const Managers& m, fb::Handle<fb::Button>& play) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel0 MainMenu", false);
    ui.image(ui.rect(panel, "Logo", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -90.0f}, {620.0f, 320.0f}),
             kWhite, art::picture(art::kLogo));
    ui.label(panel, "Tagline", "Eat. Grow. Beat the boss.", {0.5f, 1.0f}, {0.0f, -460.0f},
             {1000.0f, 70.0f}, kBodyText);
    // Which level Play starts, just above the button.
    ui.label(panel, "Level", "", {0.5f, 0.0f}, {0.0f, 400.0f}, {600.0f, 70.0f}, kBodyText, true)
        ->object()
        .add_component<LevelLabel>();
    play =
        ui.button(panel, "Play", "Play", {0.5f, 0.0f}, {0.0f, 260.0f}, kPrimary, {520.0f, 170.0f});
    ui.button(panel, "ShopButton", "Shop", {1.0f, 0.0f}, {-kMargin - 170.0f, kMargin + 75.0f},
              kSecondary, {340.0f, 150.0f})
        ->add_binding(m.panels, "ShowPanel", panel_index(Panel::Shop));
    auto settings_button =
        ui.button(panel, "SettingsButton", "", {0.0f, 1.0f},
                  {kFpsClearance + 70.0f, -kMargin - 70.0f}, kClear, {140.0f, 140.0f});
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
