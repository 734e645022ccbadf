#pragma once
// FixedJoystick: an on-screen joystick whose background stays where the layout puts it. Put it
// on the background's UI object (the one with the UiRect and a pointer-hit Image); a knob
// object, usually a child, follows the pointer inside the background.
//
// A press or drag measures the pointer against the background's rectangle: the rectangle's
// pivot is the centre of the stick and its half-size is full deflection, so horizontal() and
// vertical() read -1..1 (right and up are positive) and the direction is never longer than 1.
// The release centres the stick. While no pointer holds it, the joystick reads the Input axes
// "Horizontal" and "Vertical" (raw), so keys and gamepads steer the same code.
//
// Options, applied in this order to whatever the source:
//   - axes: Both, or only Horizontal or only Vertical (the other axis reads 0);
//   - dead zone: a direction shorter than it reads (0, 0);
//   - snapping, per axis: a snapped axis reads -1, 0 or 1. It reads 0 when the direction lies
//     within 22.5 degrees of the other axis, otherwise the sign of its value, so snapping both
//     axes gives the eight directions of a d-pad.
// The knob shows the direction after the axes option and the dead zone, before snapping.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace fb {

class UiRect;

class FixedJoystick : public ComponentOf<FixedJoystick>, public PointerHandler {
  public:
    static constexpr std::string_view kTypeName = "FixedJoystick";
    enum class Axes { Both, Horizontal, Vertical };

    // The rectangle the pointer is measured against; none: the UiRect of the joystick's own
    // object.
    Handle<UiRect> background() const { return m_background; }
    void set_background(const Handle<UiRect>& rect) { m_background = rect; }
    // The knob; none: no knob is moved.
    Handle<UiRect> knob() const { return m_knob; }
    void set_knob(const Handle<UiRect>& rect) { m_knob = rect; }
    // How far the knob travels at full deflection, as a fraction of the background's
    // half-size (clamped to 0..1).
    float knob_range() const { return m_knob_range; }
    void set_knob_range(float fraction);
    // Directions shorter than this read (0, 0) (clamped to 0..1).
    float dead_zone() const { return m_dead_zone; }
    void set_dead_zone(float length);
    Axes axes() const { return m_axes; }
    void set_axes(Axes axes) { m_axes = axes; }
    bool snap_x() const { return m_snap_x; }
    void set_snap_x(bool snap) { m_snap_x = snap; }
    bool snap_y() const { return m_snap_y; }
    void set_snap_y(bool snap) { m_snap_y = snap; }

    // The current deflection, -1..1 on each axis, with every option applied.
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    glm::vec2 direction() const;
    // A pointer holds the stick (between its press and its release).
    bool held() const { return m_held; }

    void on_pointer_down(const PointerEventData& e) override;
    void on_pointer_drag(const PointerEventData& e) override;
    void on_pointer_up(const PointerEventData& e) override;

  private:
    void follow(const PointerEventData& e);
    // The axes option and the dead zone.
    glm::vec2 shaped(glm::vec2 v) const;
    const UiRect* background_rect() const;

    Handle<UiRect> m_background;
    Handle<UiRect> m_knob;
    float m_knob_range = 1.0f;
    float m_dead_zone = 0.0f;
    Axes m_axes = Axes::Both;
    bool m_snap_x = false;
    bool m_snap_y = false;
    bool m_held = false;
    glm::vec2 m_pointer{0.0f};  // the pointer's deflection, shaped, while held
};

}  // namespace fb
