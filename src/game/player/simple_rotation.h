#pragma once
// A mover that scenes may attach; nothing in the game attaches it. It spins while the space
// bar is held and moves along its right axis.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class RigidBody3D;
}  // namespace fb

namespace game {

class SimpleRotation : public fb::ComponentOf<SimpleRotation> {
  public:
    static constexpr std::string_view kTypeName = "SimpleRotation";

    fb::Handle<fb::RigidBody3D> rb;  // not read
    float speed = 1.0f;

  protected:
    void on_start() override;
    void on_frame() override;
};

}  // namespace game
