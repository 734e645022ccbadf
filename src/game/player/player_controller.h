#pragma once
// PlayerController: steers the player fish. Every frame the fish swims forward along its own
// up axis at Speed, turns towards the joystick direction and stays inside its rectangle;
// only Stopped freezes it (at its container's origin).

#include <glm/glm.hpp>
#include "game/state/class_wide.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class RigidBody2D;
class FixedJoystick;
}  // namespace fb

namespace game {

class VirtualJoystick;

class PlayerController : public fb::ComponentOf<PlayerController> {
  public:
    static constexpr std::string_view kTypeName = "PlayerController";
    static void declare_operations(fb::OperationTable& ops);

    static inline ClassInstance<PlayerController> instance;

    fb::Handle<VirtualJoystick> joystick;
    fb::Handle<fb::FixedJoystick> fixedJoystick;  // template; only the spare operations read it
    fb::Handle<fb::RigidBody2D> rb;
    fb::Handle<fb::SceneObject> joystickImage;
    fb::Handle<fb::SceneObject> Player;  // template; not read
    float Speed = 2.0f;                  // template
    glm::vec3 initiliPosition{0.0f};
    fb::Handle<fb::SceneObject> dummy;
    float XPositionmax = 14.0f, XPositionmin = -14.0f;  // template
    float YPositionmax = 14.0f, YPositionmin = -14.0f;  // template
    bool Stopped = false;
    bool joystcikMoved = false;

    void UpdateMovePlayer();
    void UpdateLookPlayer();

  protected:
    void on_create() override;
    void on_start() override;
    void on_frame() override;

  private:
    // The fish's own collider waits for Play together with its first-child collider (see the
    // template notes in player_fish.h).
    void hold_own_collider_until_play();
    void release_own_collider_at_play();
    bool m_own_collider_held = false;
};

// The clamp the fish and the camera share: below the minimum becomes the minimum, otherwise
// above the maximum becomes the maximum.
float clamp_to(float value, float min, float max);

}  // namespace game
