#pragma once
// EnemyFishBehaviour: how a computer-controlled fish reacts while something touches its
// trigger: coloured fish flee from the player fish, the boss chases a player who has not met
// the objective yet and flees once it is met. A flee is a short dash: one step, a heading
// towards a random spot, four seconds of swimming along it.

#include "platform/core/component.h"

namespace game {

class EnemyFishBehaviour : public fb::ComponentOf<EnemyFishBehaviour> {
  public:
    static constexpr std::string_view kTypeName = "EnemyFishBehaviour";
    static void declare_operations(fb::OperationTable& ops);

    bool isTriggered = false;

  protected:
    void on_frame() override;
    void on_contact_stay(fb::Collider& other) override;

  private:
    void RunAway();
    void ChasePlayerFish();
    void isTriggerSetter();
};

}  // namespace game
