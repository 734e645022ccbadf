#include "game/player/camera_script.h"

#include "game/player/player_controller.h"
#include "platform/physics/collider.h"

namespace game {

void CameraScript::on_start() {
    rb = object().get_component<fb::RigidBody3D>();
}

void CameraScript::on_frame() {
    fb::SceneObject& cam = object();
    const glm::vec3 fish = PlayerController::instance->object().position();
    glm::vec3 p = cam.position();
    p.x = fish.x;
    p.y = fish.y;
    cam.set_position(p);

    // The camera's own rectangle, so the view never shows past the edge of the sea.
    p.x = clamp_to(p.x, XPositionmin, XPositionmax);
    p.y = clamp_to(p.y, YPositionmin, YPositionmax);
    cam.set_position(p);
}

}  // namespace game
