#pragma once
// Revive: the death sequence shared by the three death sites, the revive panel's countdown
// and buttons, and the restoration that a "Revive" reward performs.
// Declared in state/, below the subsystems, so that each can read and call it and still depend
// only downward; the operations are in meta/revive.cpp.

#include <string>

#include "game/state/class_wide.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class Text;
}

namespace game {

// What killed the player fish, for the revive and game-over panels.
enum class DeathCause { None, Stamina, Bacteria, BossTooEarly };

class Revive : public fb::ComponentOf<Revive> {
  public:
    static constexpr std::string_view kTypeName = "Revive";
    static void declare_operations(fb::OperationTable& ops);

    static inline ClassInstance<Revive> Instance;

    float TimeRemaining = 10.0f;
    fb::Handle<fb::SceneObject> RevivePanel;  // scene: Panel::Revive
    fb::Handle<fb::Text> ReviveCountdown;     // scene
    // The latest death in this scene (None before the first).
    DeathCause death_cause = DeathCause::None;

    void RevivePlayer();
    void NoRevive();

  protected:
    void on_create() override;
    void on_frame() override;
};

// The death sequence: no-thanks button in 5 s, countdown at 10, Panel::Revive shown, the player
// fish, the in-game interface and the joystick hidden.
void OfferRevive();
// A death site's entry: records the cause, then the death sequence.
void OfferRevive(DeathCause cause);
// What the panels say about a cause ("" for None): "Out of stamina", "Stung by a bacterium",
// "Too early for the boss: eat 6 Purple fish first" (the level's objective count and fish).
std::string death_cause_text(DeathCause cause);
// Brings the player fish back at the origin with full stamina (a "Revive" payout).
void RestoreRevivedPlayer();

}  // namespace game
