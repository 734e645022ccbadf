#include "game/player/simple_rotation.h"

#include "platform/input/input.h"
#include "platform/physics/collider.h"

namespace game {
namespace {

// Degrees per frame while the space bar is held: a full turn in 144 frames.
constexpr float kSpinDegreesPerFrame = 2.5f;

}  // namespace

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
