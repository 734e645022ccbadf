#pragma once
// The autoplay bot: plays a level as a player would, through the on-screen joystick only.
// Each frame it picks where to swim: to a stamina power-up when stamina runs low, to the
// nearest objective fish while the objective is short, then to the boss (or, on a level
// without one, to any fish, since the next contact completes the level); it steers around
// bacteria and away from a boss it may not touch yet, and back from the edges of the sea.
// It accepts the advertising consent card when that is up, and on the main menu it presses
// Play.

#include <glm/glm.hpp>

namespace game {
class GameApp;
}

namespace fb {

// The advertising consent card is up (a first launch); on later launches the consent scene
// goes straight on to play and the card is gone.
bool consent_card_up();

class AutoplayBot {
  public:
    explicit AutoplayBot(game::GameApp& app) : m_app(app) {}

    // Queues this frame's joystick event (or the Accept or Play tap); call before each frame.
    void steer();
    // Lets go of the joystick.
    void release();
    // The level is complete or the player fish is dead (revive offer or game over).
    bool level_over() const;
    bool level_complete() const;

  private:
    bool answer_consent();
    bool press_play();
    glm::vec2 desired_direction(glm::vec2 player) const;

    game::GameApp& m_app;
    bool m_holding = false;
};

}  // namespace fb
