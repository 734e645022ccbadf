#pragma once
// Alternative movers that scenes may attach; nothing in the game attaches or calls them.
// Also four component kinds without behaviour, for scenes to attach.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class RigidBody3D;
class FixedJoystick;
}  // namespace fb

namespace game {

class VirtualJoystick;

class Move : public fb::ComponentOf<Move> {
  public:
    static constexpr std::string_view kTypeName = "Move";
    static void declare_operations(fb::OperationTable& ops);

    static inline fb::Handle<Move> Instance;
    static void reset_class_wide();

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

class SimpleRotation : public fb::ComponentOf<SimpleRotation> {
  public:
    static constexpr std::string_view kTypeName = "SimpleRotation";

    fb::Handle<fb::RigidBody3D> rb;  // not read
    float speed = 1.0f;

  protected:
    void on_start() override;
    void on_frame() override;
};

// Kinds without behaviour: their start and frame steps are empty.
class AiFishMovement : public fb::ComponentOf<AiFishMovement> {
  public:
    static constexpr std::string_view kTypeName = "AiFishMovement";
};
class BgScript : public fb::ComponentOf<BgScript> {
  public:
    static constexpr std::string_view kTypeName = "BgScript";
};
class BossFish : public fb::ComponentOf<BossFish> {
  public:
    static constexpr std::string_view kTypeName = "BossFish";
};
class CharacterSelection : public fb::ComponentOf<CharacterSelection> {
  public:
    static constexpr std::string_view kTypeName = "CharacterSelection";
};

}  // namespace game
