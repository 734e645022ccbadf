#pragma once
// A mover that scenes may attach; nothing in the game attaches or calls it. It pushes a 3D
// rigid body along its right axis and turns with a joystick's local x.

#include <string_view>
#include "game/state/class_wide.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class RigidBody3D;
class FixedJoystick;
}  // namespace fb

namespace game {

class Move : public fb::ComponentOf<Move> {
  public:
    static constexpr std::string_view kTypeName = "Move";
    static void declare_operations(fb::OperationTable& ops);

    static inline ClassInstance<Move> Instance;

    fb::Handle<fb::SceneObject> joyStick;
    fb::Handle<fb::SceneObject> PlayerFish;
    fb::Handle<fb::RigidBody3D> rb;
    fb::Handle<fb::FixedJoystick> joystick;  // not used
    fb::Handle<fb::FixedJoystick> RotationalJoystick;
    float rotationSpeed = 1.0f;
    float Speed = 1.0f;

    void UpdateMovePlayer();
    void UpdatePlayerRotation();

  protected:
    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_fixed_step() override {}
};

}  // namespace game
