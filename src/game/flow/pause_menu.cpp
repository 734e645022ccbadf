/*
 * Pauses and resumes play by taking and releasing a Paused hold on the engine's frame gate. The
 * gate is the only record of the pause: paused() asks it, and the menu keeps no flag of its own.
 * Requests from the app come in through the handler set in on_create and end in the same Pause and
 * Resume as the registered operations.
 */
#include "game/flow/pause_menu.h"

#include "game/state/game_manager.h"
#include "game/state/panel.h"
#include "game/state/panels_manager.h"
#include "platform/core/engine.h"

namespace game {

void PauseMenu::declare_operations(fb::OperationTable& ops) {
    ops.add("Pause", &PauseMenu::Pause);
    ops.add("Resume", &PauseMenu::Resume);
    ops.add("TogglePause", &PauseMenu::TogglePause);
}

void PauseMenu::on_create() {
    // The handler goes with this component: a reload's new menu replaces it, and a request
    // that arrives once this one is gone does nothing.
    engine().frame_gate().set_pause_handler([self = handle()](fb::PauseRequest request) {
        if (PauseMenu* menu = self.get()) menu->handle_request(request);
    });
}

void PauseMenu::on_detached() {
    if (!paused()) return;
    // The hold belongs to the engine and would outlast this component, leaving frames stopped with
    // no menu to resume them.
    engine().frame_gate().release(fb::HoldReason::Paused);
}

bool PauseMenu::paused() const {
    return engine().frame_gate().held_by(fb::HoldReason::Paused);
}

bool PauseMenu::can_pause() const {
    // The instance is tested here because it is dereferenced below.
    if (!GameManager::isPlaying || !PanelsManager::Instance) return false;
    if (engine().frame_gate().held_by(fb::HoldReason::AdCard)) return false;
    const PanelsManager& panels = *PanelsManager::Instance;
    return panels.shown(Panel::InGame) && !panels.shown(Panel::LevelComplete) &&
           !panels.shown(Panel::GameOver);
}

void PauseMenu::Pause() {
    if (paused() || !can_pause()) return;
    PausedPanel->set_active(true);
    engine().frame_gate().hold(fb::HoldReason::Paused);
}

void PauseMenu::Resume() {
    if (PausedPanel) PausedPanel->set_active(false);
    engine().frame_gate().release(fb::HoldReason::Paused);
}

void PauseMenu::TogglePause() {
    if (paused()) {
        Resume();
    } else {
        Pause();
    }
}

void PauseMenu::handle_request(fb::PauseRequest request) {
    if (request == fb::PauseRequest::Toggle) {
        TogglePause();
    } else {
        // Other requests can only pause, so a repeated one never resumes the game.
        Pause();
    }
}

}  // namespace game
