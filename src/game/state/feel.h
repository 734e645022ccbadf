#pragma once
// The events of play that the game's feel answers: the rules call these after they have done
// their own work, and the scene's Effects (game/feel/effects.h) shows them, with a vibration
// from the table in haptics.h. They only read game state. With no Effects in the scene (a test
// that builds only what it needs) nothing is shown, and the vibration still plays.
// Declared in state/, below the subsystems, so that each can call it and still depend only
// downward; the code is in feel/effects.cpp.

namespace fb {
class SceneObject;
}

namespace game::feel {

// The player fish ate `eaten`; `objective` when the bite counted towards the objective.
void bite(const fb::SceneObject& eaten, bool objective);
// The player fish grew with a bite.
void grow();
// The player fish took a power-up (`speed`: the speed-up, else the stamina refill).
void pickup(const fb::SceneObject& power_up, bool speed);
// The player fish was killed (before the revive offer shows).
void death();
// The level was completed (before its panel pays the coins).
void level_complete();

}  // namespace game::feel
