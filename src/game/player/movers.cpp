#include "game/player/movers.h"

#include "platform/input/fixed_joystick.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"

namespace game {
namespace {

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Degrees per frame while the space bar is held: a full turn in 144 frames.
constexpr float kSpinDegreesPerFrame = 2.5f;

}  // namespace

// ---- Move

void Move::declare_operations(fb::OperationTable& ops) {
    ops.add("UpdateMovePlayer", &Move::UpdateMovePlayer);
    ops.add("UpdatePlayerRotation", &Move::UpdatePlayerRotation);
}

void Move::reset_class_wide() {
    Instance = nullptr;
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
    const glm::vec3 look = fb::euler_angles(fb::look_rotation(v + self.position(), kWorldUp));
    const glm::quat target = fb::euler({look.x, look.y, 0.0f});
    self.set_rotation(fb::lerp(self.rotation(), target, rotationSpeed * frame_time()));
}

// ---- PlayerMovement

void PlayerMovement::declare_operations(fb::OperationTable& ops) {
    ops.add("ControlPlayer", &PlayerMovement::ControlPlayer);
}

void PlayerMovement::on_start() {
    rigid = object().get_component<fb::RigidBody3D>();
}

void PlayerMovement::ControlPlayer() {
    fb::SceneObject& self = object();
    // Vertical input drives world y and horizontal input world z; x is never touched.
    const glm::vec3 v(0.0f, fb::Input::raw_axis("Vertical"), fb::Input::raw_axis("Horizontal"));
    self.set_rotation(fb::look_rotation(v, kWorldUp));
    self.translate(v * MovementSpeed * frame_time(), fb::Space::World);
}

// ---- SimpleRotation

void SimpleRotation::on_start() {
    rb = object().get_component<fb::RigidBody3D>();
}

void SimpleRotation::on_frame() {
    fb::SceneObject& self = object();
    if (fb::Input::key_held("space"))
        self.rotate({0.0f, 0.0f, kSpinDegreesPerFrame}, fb::Space::Self);
    // The right direction is already turned, and translating in the object's own axes turns
    // it once more: an object at angle a moves at 2a from world right.
    self.translate(self.right() * speed * frame_time(), fb::Space::Self);
}

}  // namespace game
