#pragma once
// CameraScript: keeps the camera centred over the player fish inside a rectangle of its own.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class RigidBody3D;
class FixedJoystick;
}  // namespace fb

namespace game {

class CameraScript : public fb::ComponentOf<CameraScript> {
  public:
    static constexpr std::string_view kTypeName = "CameraScript";

    fb::Handle<fb::SceneObject> Camera;                 // scene; not read
    fb::Handle<fb::FixedJoystick> joystick;             // scene; not read
    fb::Handle<fb::RigidBody3D> rb;                     // taken before the first frame; not read
    float movingSpeed = 0.0f;                           // scene; not read
    float XPositionmax = 10.0f, XPositionmin = -10.0f;  // scene
    float YPositionmax = 10.0f, YPositionmin = -10.0f;  // scene

  protected:
    void on_start() override;
    void on_frame() override;
};

}  // namespace game
