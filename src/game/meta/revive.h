#pragma once
// Revive: the death sequence shared by the three death sites, the revive panel's countdown
// and buttons, and the restoration that a "Revive" reward performs.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class Text;
}

namespace game {

class Revive : public fb::ComponentOf<Revive> {
  public:
    static constexpr std::string_view kTypeName = "Revive";
    static void declare_operations(fb::OperationTable& ops);

    static inline fb::Handle<Revive> Instance;
    static void reset_class_wide();

    float TimeRemaining = 10.0f;
    fb::Handle<fb::SceneObject> RevivePanel;  // scene: Panel::Revive
    fb::Handle<fb::Text> ReviveCountdown;     // scene

    void RevivePlayer();
    void NoRevive();

  protected:
    void on_create() override;
    void on_frame() override;
};

// The death sequence: no-thanks button in 5 s, countdown at 10, Panel::Revive shown, the player
// fish, the in-game interface and the joystick hidden.
void OfferRevive();
// Brings the player fish back at the origin with full stamina (a "Revive" payout).
void RestoreRevivedPlayer();

}  // namespace game
