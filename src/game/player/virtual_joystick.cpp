#include "game/player/virtual_joystick.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace game {

void VirtualJoystick::on_start() {
    if (fb::Handle<fb::Camera> cam = fb::Camera::main()) mainCam = cam->object_handle();
    m_input_direction = glm::vec3(0.0f);
    // One finger steers; a second touch must not take the stick over.
    fb::Input::set_multi_touch(false);
}

void VirtualJoystick::on_pointer_down(const fb::PointerEventData& e) {
    m_pointer_held = true;
    on_pointer_drag(e);
}

void VirtualJoystick::on_pointer_drag(const fb::PointerEventData& e) {
    // Counted first, so that a point the background cannot convert still adds drag time.
    movment += frame_time();

    fb::UiRect& bg = bgImg->object().get_component<fb::UiRect>().checked();
    glm::vec2 local;
    if (!fb::screen_point_to_local(bg, e.position, local)) return;

    const float width = bg.width();
    const float height = bg.height();
    const float px = local.x / width;
    const float py = local.y / height;

    set_direction(glm::vec3(2.0f * px, 0.0f, 2.0f * py), width, height);
}

void VirtualJoystick::on_pointer_up(const fb::PointerEventData&) {
    m_pointer_held = false;
    m_input_direction = glm::vec3(0.0f);
    jsImg->object().get_component<fb::UiRect>()->set_anchored_position({0.0f, 0.0f});
}

void VirtualJoystick::set_direction(glm::vec3 d, float width, float height) {
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    m_input_direction = d;
    jsImg->object().get_component<fb::UiRect>()->set_anchored_position(
        {d.x * width / 3.0f, d.z * height / 3.0f});
}

void VirtualJoystick::on_frame() {
    // On a desktop the arrow keys, WASD and a controller's stick steer through this same
    // stick: while no finger holds it, they move the knob as a drag would, a drag each frame
    // (so they count as drag time too). Letting go of them is a release.
    if (m_pointer_held) return;
    const glm::vec2 axes{fb::Input::raw_axis("Horizontal"), fb::Input::raw_axis("Vertical")};
    if (axes != glm::vec2(0.0f)) {
        movment += frame_time();
        fb::UiRect& bg = bgImg->object().get_component<fb::UiRect>().checked();
        set_direction(glm::vec3(axes.x, 0.0f, axes.y), bg.width(), bg.height());
        m_keys_steering = true;
    } else if (m_keys_steering) {
        m_keys_steering = false;
        m_input_direction = glm::vec3(0.0f);
        jsImg->object().get_component<fb::UiRect>()->set_anchored_position({0.0f, 0.0f});
    }
}

}  // namespace game
