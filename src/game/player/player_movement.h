#pragma once
// A mover that scenes may attach; nothing in the game attaches it. Each frame it faces and
// moves along the raw input: vertical input drives world y, horizontal input world z.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class RigidBody3D;
}  // namespace fb

namespace game {

class VirtualJoystick;

class PlayerMovement : public fb::ComponentOf<PlayerMovement> {
  public:
    static constexpr std::string_view kTypeName = "PlayerMovement";
    static void declare_operations(fb::OperationTable& ops);

    fb::Handle<VirtualJoystick> joystick;  // not read
    fb::Handle<fb::RigidBody3D> rigid;     // not read
    bool isDown = false;                   // not read
    float MovementSpeed = 1.0f;

    void ControlPlayer();

  protected:
    void on_start() override;
    void on_frame() override { ControlPlayer(); }
};

}  // namespace game
