/*
 * Maps between window pixels and canvas units, asking Screen for the window size on each call
 * instead of caching it, so a resize or rotation can change the reference, the scale and both
 * conversions at the next call.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/screen.h"

namespace fb {

void Canvas::set_match(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
}

bool Canvas::portrait() const {
    const glm::vec2 window = Screen::window_size();
    return m_portrait_reference.x > 0.0f && m_portrait_reference.y > 0.0f && window.y > window.x;
}

glm::vec2 Canvas::reference_resolution() const {
    return portrait() ? m_portrait_reference : m_reference;
}

float Canvas::scale_factor() const {
    glm::vec2 window = Screen::window_size();
    const glm::vec2 reference = reference_resolution();
    // Written as a negated test so that a NaN size also gives 0.
    if (!(window.x > 0.0f && window.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f))
        return 0.0f;
    float sx = window.x / reference.x;
    float sy = window.y / reference.y;
    if (m_mode == ScaleMode::Expand) return std::min(sx, sy);
    // Blending in log2 lets opposite ratios cancel: sx 2 and sy 0.5 at match 0.5 give 1, where a
    // plain mean gives 1.25.
    return std::exp2(std::lerp(std::log2(sx), std::log2(sy), m_match));
}

glm::vec2 Canvas::size() const {
    float s = scale_factor();
    return s > 0.0f ? Screen::window_size() / s : glm::vec2(0.0f);
}

glm::vec2 Canvas::window_to_canvas(glm::vec2 window_px) const {
    float s = scale_factor();
    return {window_px.x / s, (Screen::window_size().y - window_px.y) / s};
}

glm::vec2 Canvas::canvas_to_window(glm::vec2 canvas) const {
    float s = scale_factor();
    return {canvas.x * s, Screen::window_size().y - canvas.y * s};
}

}  // namespace fb
