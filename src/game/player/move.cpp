#include "game/player/move.h"

#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/ui/fixed_joystick.h"

namespace game {

void Move::declare_operations(fb::OperationTable& ops) {
    ops.add("UpdateMovePlayer", &Move::UpdateMovePlayer);
    ops.add("UpdatePlayerRotation", &Move::UpdatePlayerRotation);
}

void Move::on_create() {
    Instance = handle();
}

void Move::on_start() {
    rb = PlayerFish->get_component<fb::RigidBody3D>();
}

void Move::on_frame() {
    fb::SceneObject& self = object();
    rb->set_velocity(self.right() * Speed * frame_time());
    // Each unit of the stick's local x is one degree of clockwise turn.
    const glm::vec3 e = self.local_euler_angles();
    self.set_local_euler_angles({e.x, e.y, -joyStick->local_position().x});
}

void Move::UpdateMovePlayer() {
    // An absolute position near the origin, not an offset from where the body is.
    rb->move_position(object().forward() * Speed * frame_time());
}

void Move::UpdatePlayerRotation() {
    fb::SceneObject& self = object();
    fb::FixedJoystick& stick = *RotationalJoystick;
    const glm::vec3 v(fb::Input::axis("Horizontal") + stick.horizontal() * Speed,
                      fb::Input::axis("Vertical") + stick.vertical() * Speed, 0.0f);
    const glm::vec3 world_up{0.0f, 1.0f, 0.0f};
    const glm::vec3 look = fb::euler_angles(fb::look_rotation(v + self.position(), world_up));
    const glm::quat target = fb::euler({look.x, look.y, 0.0f});
    self.set_rotation(fb::lerp(self.rotation(), target, rotationSpeed * frame_time()));
}

}  // namespace game
