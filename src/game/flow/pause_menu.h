#pragma once
// PauseMenu: the player's pause. A pause (the HUD's Pause button, Escape or a controller's
// Start button, the window losing the player's attention) shows the Paused card and holds the
// engine's frame gate, so that no frame runs and no game time passes behind the card: the
// countdowns, the stamina drain and every delayed call stand still, and the game's time scale
// is left alone. Resume hides the card and lets frames run again. The card's Home button is
// the game's own Home, bound after Resume.
//
// The game can be paused while a level is being played: the in-game screen is up and neither
// the level-complete nor the game-over panel is (the revive offer may be: its countdown stops
// too). A full-screen advertisement already holds the game, so requests are ignored under it.

#include "platform/core/component.h"
#include "platform/core/frame_gate.h"
#include "platform/core/scene_object.h"

namespace game {

class PauseMenu : public fb::ComponentOf<PauseMenu> {
  public:
    static constexpr std::string_view kTypeName = "PauseMenu";
    static void declare_operations(fb::OperationTable& ops);

    fb::Handle<fb::SceneObject> PausedPanel;  // scene: the Paused card's panel

    void Pause();
    void Resume();
    void TogglePause();
    bool can_pause() const;
    bool paused() const;

    // What the app's pause requests do (FrameGate::request_pause).
    void handle_request(fb::PauseRequest request);

  protected:
    void on_create() override;
    void on_detached() override;
};

}  // namespace game
