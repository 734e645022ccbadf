/*
 * Toggles the settings panel, with the panel's own active flag deciding the direction of the
 * slide.
 */
#include "game/flow/settings_anim.h"

#include "platform/ui/panel_slide.h"

namespace game {

void SettingsAnim::declare_operations(fb::OperationTable& ops) {
    ops.add("SettingClick", &SettingsAnim::SettingClick);
    ops.add("SetActive_Setter", &SettingsAnim::SetActive_Setter);
}

void SettingsAnim::SettingClick() {
    fb::SceneObject& panel = settingsPanel.checked();
    if (panel.active_self()) {
        // Slide out, and hide the panel once the slide is over.
        panel.get_component<fb::PanelSlide>()->set_bool("SettingsClicked", false);
        // The one-second delay has to cover the slide-out, since hiding the panel earlier would
        // cut the movement short.
        invoke("SetActive_Setter", 1.0f);
    } else {
        // Opening goes the other way round: the panel is shown first, then told to slide in.
        panel.set_active(true);
        panel.get_component<fb::PanelSlide>()->set_bool("SettingsClicked", true);
    }
}

void SettingsAnim::SetActive_Setter() {
    settingsPanel->set_active(false);
}

}  // namespace game
