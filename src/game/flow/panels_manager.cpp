/*
 * Switches the gameplay scene's panels on and off and sets the scene's opening state. At start
 * GameManager::isPlaying chooses between play and the main menu, and the joystick and player
 * controller are set to match. The two prompts that lead to a web page hide themselves first and
 * then open an address taken from GameSettings.
 */
#include "game/state/panels_manager.h"

#include "game/flow/game_settings.h"
#include "game/player/player_controller.h"
#include "game/player/virtual_joystick.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "platform/device/device.h"
#include "platform/physics/collider.h"

namespace game {

void PanelsManager::declare_operations(fb::OperationTable& ops) {
    ops.add("ShowPanel", &PanelsManager::ShowPanel);
    ops.add("HideSpecific_Panel", &PanelsManager::HideSpecific_Panel);
    ops.add("HideAllPanels", &PanelsManager::HideAllPanels);
    ops.add("Show_LaterButton", &PanelsManager::Show_LaterButton);
    ops.add("LaterBtn", &PanelsManager::LaterBtn);
    ops.add("HideLaterBtn", &PanelsManager::HideLaterBtn);
    ops.add("RateUs", &PanelsManager::RateUs);
    ops.add("PrivacyPolicy", &PanelsManager::PrivacyPolicy);
}

void PanelsManager::on_create() {
    Instance = handle();
}

void PanelsManager::on_start() {
    GameManager& game = GameManager::Instance.checked();
    if (GameManager::isPlaying) {
        // A game was running before this load (Retry, Next Level): straight back into play.
        show(Panel::InGame);
        game.player_controller().Stopped = false;
        game.Joystick->object().set_active(true);
        game.TargetIndicator->set_active(true);
        // The collider sits on the fish's first child, so the fish must already be spawned here.
        game.player_fish().child_ref(0).get_component<fb::PolygonCollider>()->set_enabled(true);
    } else {
        show(Panel::MainMenu);
        game.Joystick->object().set_active(false);
        game.player_controller().Stopped = true;
    }
}

// The index must name a filled slot of PanelsList.
void PanelsManager::ShowPanel(int index) {
    PanelsList[index]->set_active(true);
}

void PanelsManager::HideSpecific_Panel(int index) {
    PanelsList[index]->set_active(false);
}

bool PanelsManager::shown(Panel panel) const {
    const int i = panel_index(panel);
    // The range is tested before the slot and the slot before its object, so a short list or an
    // empty slot reads as not shown.
    return i < PanelsList.count() && PanelsList[i] && PanelsList[i]->active_self();
}

void PanelsManager::HideAllPanels() {
    for (const fb::Handle<fb::SceneObject>& panel : PanelsList) panel->set_active(false);
}

void PanelsManager::Show_LaterButton() {
    // The delayed call goes by operation name, the one added in declare_operations, so a rename
    // has to change both.
    invoke("LaterBtn", 5.0f);
}

void PanelsManager::LaterBtn() {
    RateUsLater_Button->set_active(true);
}

void PanelsManager::HideLaterBtn() {
    RateUsLater_Button->set_active(false);
}

void PanelsManager::RateUs() {
    hide(Panel::RateUs);
    fb::Device::open_url(GameSettings::current().store_page_url());
    // Rated records that the player chose to go to the store page, not that a rating was given.
    prefs::SetInt(keys::Rated, 1);
}

void PanelsManager::PrivacyPolicy() {
    hide(Panel::Privacy);
    fb::Device::open_url(GameSettings::current().PrivacyPolicyAddress);
}

}  // namespace game
