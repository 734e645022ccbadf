/*
 * Puts the view, the choice of rectangle and the follow on one object, then links the last two.
 */
#include "game/player/camera_bounds.h"
#include "game/player/camera_script.h"
#include "game/scenes/gameplay/builders.h"
#include "game/scenes/gameplay/sea_layout.h"
#include "platform/render/sprite.h"

namespace game::gameplay {

fb::Handle<CameraBounds> build_camera(fb::Engine& engine) {
    fb::Handle<fb::SceneObject> camera = engine.create_object("Main Camera");
    camera->set_position({0.0f, 0.0f, -10.0f});
    auto cam = camera->add_component<fb::Camera>();
    cam->set_half_height(kCameraHalfHeight);
    cam->set_background({10, 46, 84, 255});
    // The bounds come first: they set the follow's rectangle before it clamps each frame.
    auto bounds = camera->add_component<CameraBounds>();
    auto follow = camera->add_component<CameraScript>();
    follow->Camera = camera;
    follow->movingSpeed = 2.0f;
    // This link has to wait until here, because the bounds are added before the follow exists.
    bounds->Follow = follow;
    // The same constant sets the lens above, so the bounds reckon from the height really shown.
    bounds->BaseHalfHeight = kCameraHalfHeight;
    bounds->FishReach = kFishReach;
    return bounds;
}

}  // namespace game::gameplay
