#pragma once
// SettingsAnim: slides the settings panel in and out through its "SettingsClicked" animation
// parameter, and hides it once the slide-out is over.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace game {

class SettingsAnim : public fb::ComponentOf<SettingsAnim> {
  public:
    static constexpr std::string_view kTypeName = "SettingsAnim";
    static void declare_operations(fb::OperationTable& ops);

    fb::Handle<fb::SceneObject> settingsPanel;  // scene: carries a PanelSlide

    void SettingClick();
    void SetActive_Setter();
};

}  // namespace game
