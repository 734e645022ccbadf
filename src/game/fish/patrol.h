#pragma once
// Patrol: a computer-controlled fish wanders. It swims straight to its marker (an empty
// object named "Winner" at the root of the scene), rests a quarter of a second on arrival,
// then moves the marker to a new random spot in the square [minX, maxX] x [minY, maxY] and
// turns to face it. Every marker also goes into GameManager.MoveSpots_List.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace game {

class Patrol : public fb::ComponentOf<Patrol> {
  public:
    static constexpr std::string_view kTypeName = "Patrol";

    float Speed = 1.0f;
    float WaitTime = 0.0f;
    float StartWaiTime = 0.25f;
    glm::vec3 MoveSpot{0.0f};
    float minX = -15.0f;
    float maxX = 15.0f;
    float minY = -15.0f;
    float maxY = 15.0f;
    fb::Handle<fb::SceneObject> spawn;

  protected:
    void on_start() override;
    void on_frame() override;

  private:
    void pick_spot();
};

}  // namespace game
