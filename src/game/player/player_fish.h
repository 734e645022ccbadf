#pragma once
// PlayerFish: the player fish's vitals: the stamina bar (drained every fixed step, the death
// when it runs dry), growth and stamina gain for every bite, and the fish's own trigger
// contacts: power-ups, bacteria, level completion.
//
// ---- How to build a player fish template (every entry of GameManager::PlayerFish_List) ----
//
//   fish root         RigidBody2D; PolygonCollider, trigger, outlining the whole body (the
//                     fish's own collider); PlayerController (Speed, the rectangle, optionally
//                     fixedJoystick); the sprite. Leave the tag alone: PlayerController's start
//                     tags the root "Player". PlayerFish is added by SpawnPlayerFish.
//     child 0         PolygonCollider, trigger, the head, inside the body outline, with no body
//                     of its own (the first-child collider: it belongs to the root's body).
//     child 1         an empty anchor above the fish;
//       child 0       WorldText, the eaten count.
//   Power-ups, bacteria and the fish mouths carry trigger colliders, as the fish roots do.
//
// Why this shape:
// - The eating rule (FishPolygonCollider) looks at the object of the collider that touched the
//   mouth: it must be tagged "Player", and for the boss touched too early it stops the
//   PlayerController of that very object. Only the collider on the fish root hands it that
//   object; the head's contacts give it child 0, which has neither, so the head never eats
//   and never runs the early-boss death on the wrong object. The root collider is a trigger,
//   so it pairs with every mouth whatever the mouth's own flag.
// - Both colliders belong to the one body on the root, so they never pair with each other,
//   and every contact of either also reaches this component on the root: pickups, bacteria
//   and level completion work from both. A power-up overlapped by both in the same step
//   reaches this component twice; the second time it is already destroyed (pending) and is
//   not taken again. A death or level completion deactivates the fish, so a second report
//   of the same bacterium or boss is not delivered.
// - Nothing may be eaten or picked up before Play. The fish is active on the menu, stopped at
//   the origin, and tagged at its first start, long before Play, while the other fish wander
//   over the origin all the time; the flow only switches the head's collider (off at spawn,
//   on at Play and at resumed play). So the own collider waits with it: PlayerController's
//   start switches the own collider off when it finds the head's off (a freshly spawned fish)
//   and its frame step switches it back on in the frame in which Play or resumed play enables
//   the head's. From then on only deaths, level completion and revives switch it.

#include "game/state/class_wide.h"
#include "platform/core/component.h"

namespace game {

class PlayerFish : public fb::ComponentOf<PlayerFish> {
  public:
    static constexpr std::string_view kTypeName = "PlayerFish";
    static void declare_operations(fb::OperationTable& ops);

    static inline ClassInstance<PlayerFish> Instance;

    void ChangeFishScale();
    void Increase_Stamina();

  protected:
    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_fixed_step() override;
    void on_contact_begin(fb::Collider& other) override;
};

// The platform's text of a boolean: "True" or "False".
inline const char* bool_text(bool b) {
    return b ? "True" : "False";
}

}  // namespace game
