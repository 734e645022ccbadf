#include "game/fish/patrol.h"

#include "game/state/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/math/rotation.h"

namespace game {

namespace {

constexpr float kArrivalDistance = 0.2f;

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, v.y, 0.0f};
}

// Turns the fish so that its up axis (its heading) points at the marker, in the plane of the
// screen. A fish sitting exactly on its marker keeps its heading.
void face(fb::SceneObject& fish, const fb::SceneObject& marker) {
    glm::vec3 to_marker = flat(marker.position() - fish.position());
    if (to_marker.x != 0.0f || to_marker.y != 0.0f) fish.set_up_direction(to_marker);
}

}  // namespace

void Patrol::on_start() {
    spawn = engine().create_object("Winner");
    GameManager::Instance->MoveSpots_List.add(spawn);
    WaitTime = StartWaiTime;
    pick_spot();
}

void Patrol::pick_spot() {
    // x first, then y: both ends of each range can come up.
    float x = fb::Random::range_float(minX, maxX);
    float y = fb::Random::range_float(minY, maxY);
    MoveSpot = glm::vec3(x, y, 0.0f);
    spawn->set_position(MoveSpot);
    face(object(), *spawn);
}

void Patrol::on_frame() {
    fb::SceneObject& fish = object();
    glm::vec2 here(fish.position());
    glm::vec2 there(spawn->position());
    glm::vec2 step = fb::move_towards(here, there, Speed * frame_time());
    fish.set_position(glm::vec3(step, 0.0f));

    if (fb::planar_distance(fish.position(), MoveSpot) >= kArrivalDistance) return;
    if (WaitTime <= 0.0f) {
        pick_spot();
        WaitTime = StartWaiTime;
    } else {
        WaitTime -= frame_time();
    }
}

}  // namespace game
