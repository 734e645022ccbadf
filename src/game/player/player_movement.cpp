#include "game/player/player_movement.h"

#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"

namespace game {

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
    self.set_rotation(fb::look_rotation(v, {0.0f, 1.0f, 0.0f}));
    self.translate(v * MovementSpeed * frame_time(), fb::Space::World);
}

}  // namespace game
