#include "game/player/camera_script.h"
#include "game/scenes/gameplay/builders.h"
#include "game/scenes/gameplay/sea_layout.h"
#include "platform/render/sprite.h"

namespace game::gameplay {

void build_camera(fb::Engine& engine) {
    fb::Handle<fb::SceneObject> camera = engine.create_object("Main Camera");
    camera->set_position({0.0f, 0.0f, -10.0f});
    auto cam = camera->add_component<fb::Camera>();
    cam->set_half_height(kCameraHalfHeight);
    cam->set_background({10, 46, 84, 255});
    auto follow = camera->add_component<CameraScript>();
    follow->Camera = camera;
    follow->XPositionmax = kCameraMaxX;
    follow->XPositionmin = -kCameraMaxX;
    follow->YPositionmax = kCameraMaxY;
    follow->YPositionmin = -kCameraMaxY;
    follow->movingSpeed = 2.0f;
}

}  // namespace game::gameplay
