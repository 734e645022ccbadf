#pragma once
// PanelsManager: the full-screen panels of the gameplay scene, addressed by index into
// PanelsList (the numbers of Panel). It decides at scene start whether the player lands on
// the main menu or goes straight back into play.
// Declared in state/, below the subsystems, so that each can read and call it and still depend
// only downward; the operations are in flow/panels_manager.cpp.

#include "game/state/class_wide.h"
#include "game/state/panel.h"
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

    static inline ClassInstance<PanelsManager> Instance;

    fb::List<fb::Handle<fb::SceneObject>> PanelsList;  // scene
    fb::Handle<fb::SceneObject> RateUsLater_Button;    // scene

    // By index, as button bindings call them; an index outside the list throws.
    void ShowPanel(int index);
    void HideSpecific_Panel(int index);
    void show(Panel panel) { ShowPanel(panel_index(panel)); }
    void hide(Panel panel) { HideSpecific_Panel(panel_index(panel)); }
    fb::SceneObject& panel(Panel panel) const { return PanelsList[panel_index(panel)].checked(); }
    // The panel exists and is active itself (its parents aside).
    bool shown(Panel panel) const;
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
