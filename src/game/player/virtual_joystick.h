#pragma once
// VirtualJoystick: the game's own on-screen joystick. Pressing or dragging on its background
// sets a direction (x horizontal, z vertical, length at most 1); releasing clears it. The knob
// follows at a third of the background's size.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/pointer_handler.h"

namespace fb {
class Image;
}

namespace game {

class VirtualJoystick : public fb::ComponentOf<VirtualJoystick>, public fb::PointerHandler {
  public:
    static constexpr std::string_view kTypeName = "VirtualJoystick";

    fb::Handle<fb::Image> bgImg;          // scene: the background
    fb::Handle<fb::Image> jsImg;          // scene: the knob
    fb::Handle<fb::SceneObject> jstick;   // scene; not read
    float movment = 0.0f;                 // accumulated drag time, never reset
    fb::Handle<fb::SceneObject> mainCam;  // taken before the first frame; not read

    glm::vec3 InputDirection() const { return m_input_direction; }
    void set_InputDirection(glm::vec3 d) { m_input_direction = d; }

    void on_pointer_down(const fb::PointerEventData& e) override;
    void on_pointer_drag(const fb::PointerEventData& e) override;
    void on_pointer_up(const fb::PointerEventData& e) override;

  protected:
    void on_start() override;
    void on_frame() override;

  private:
    void set_direction(glm::vec3 d, float width, float height);

    glm::vec3 m_input_direction{0.0f};
    bool m_pointer_held = false;   // a finger or the mouse holds the stick
    bool m_keys_steering = false;  // the keys or a controller's stick moved it last
};

}  // namespace game
