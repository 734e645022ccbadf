/*
 * Turns pointer events, or the input axes while no pointer holds the stick, into a deflection.
 * Press and drag both run follow(), which stores a shaped vector and moves the knob; release
 * clears both. direction() picks the source at each call and snaps last, so the stored vector and
 * the knob stay unsnapped.
 */
#include "platform/ui/fixed_joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"

namespace fb {
namespace {

// tan(22.5 degrees): a snapped axis reads 0 while |value| < kSnapSlope * |other|.
constexpr float kSnapSlope = 0.41421356f;

float snapped(float value, float other) {
    // The zero test matters when both axes are 0: 0 < 0 is false, and the sign line would return
    // -1.
    if (value == 0.0f || std::abs(value) < kSnapSlope * std::abs(other)) return 0.0f;
    return value > 0.0f ? 1.0f : -1.0f;
}

glm::vec2 at_most_unit(glm::vec2 v) {
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace

void FixedJoystick::set_knob_range(float fraction) {
    m_knob_range = std::clamp(fraction, 0.0f, 1.0f);
}

void FixedJoystick::set_dead_zone(float length) {
    m_dead_zone = std::clamp(length, 0.0f, 1.0f);
}

const UiRect* FixedJoystick::background_rect() const {
    if (const UiRect* r = m_background.get()) return r;
    return object().get_component<UiRect>().get();
}

glm::vec2 FixedJoystick::shaped(glm::vec2 v) const {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return glm::vec2(0.0f);
    if (m_axes == Axes::Horizontal) v.y = 0.0f;
    if (m_axes == Axes::Vertical) v.x = 0.0f;
    // The axes option comes before the limit: (3, 4) with Horizontal gives (1, 0), whereas
    // limiting first would give (0.6, 0).
    v = at_most_unit(v);
    if (glm::length(v) < m_dead_zone) return glm::vec2(0.0f);
    return v;
}

glm::vec2 FixedJoystick::direction() const {
    glm::vec2 v =
        m_held ? m_pointer : shaped({Input::raw_axis("Horizontal"), Input::raw_axis("Vertical")});
    // Both tests read the unsnapped v. For (0.2, 0.1) y snaps to 1; tested against the already
    // snapped x of 1 it would read 0.
    glm::vec2 out = v;
    if (m_snap_x) out.x = snapped(v.x, v.y);
    if (m_snap_y) out.y = snapped(v.y, v.x);
    return out;
}

void FixedJoystick::follow(const PointerEventData& e) {
    const UiRect* rect = background_rect();
    if (!rect) return;
    glm::vec2 local;
    // A failed conversion changes nothing: a press leaves the axes in charge, a drag keeps the
    // last deflection.
    if (!screen_point_to_local(*rect, e.position, local)) return;
    // Measured from the pivot; half the size is full deflection on each side.
    glm::vec2 half = rect->size() * 0.5f;
    m_pointer = shaped(local / half);
    m_held = true;
    if (UiRect* knob = m_knob.get()) knob->set_anchored_position(m_pointer * half * m_knob_range);
}

void FixedJoystick::on_pointer_down(const PointerEventData& e) {
    follow(e);
}

void FixedJoystick::on_pointer_drag(const PointerEventData& e) {
    follow(e);
}

void FixedJoystick::on_pointer_up(const PointerEventData&) {
    m_held = false;
    m_pointer = glm::vec2(0.0f);
    if (UiRect* knob = m_knob.get()) knob->set_anchored_position(glm::vec2(0.0f));
}

}  // namespace fb
