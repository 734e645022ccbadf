#pragma once
// PanelsManager: the full-screen panels of the gameplay scene, addressed by index into
// PanelsList (0 main menu, 1 in-game screen and parent of the fish, 2 level complete,
// 4 rate-us prompt, 5 privacy-policy prompt, 7 revive offer, 8 game over). It decides at
// scene start whether the player lands on the main menu or goes straight back into play.

#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/scene_object.h"

namespace game {

class PanelsManager : public fb::ComponentOf<PanelsManager> {
  public:
    static constexpr std::string_view kTypeName = "PanelsManager";
    static void declare_operations(fb::OperationTable& ops);
    // Starts after GameManager, whose start spawns the player fish this start addresses.
    int start_order() const override { return -10; }

    static inline fb::Handle<PanelsManager> Instance;
    static void reset_class_wide();

    fb::List<fb::Handle<fb::SceneObject>> PanelsList;  // scene
    fb::Handle<fb::SceneObject> RateUsLater_Button;    // scene

    void ShowPanel(int index);
    void HideSpecific_Panel(int index);
    void HideAllPanels();
    void Show_LaterButton();
    void LaterBtn();
    void HideLaterBtn();
    void RateUs();
    void PrivacyPolicy();

  protected:
    void on_create() override;
    void on_start() override;
};

}  // namespace game
