/*
 * Moves a panel by stepping a linear progress towards 0 or 1 each frame, then easing it into a
 * position that is written to the rect.
 */
#include "platform/ui/panel_slide.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace fb {

void PanelSlide::set_bool(std::string_view name, bool value) {
    auto it = m_flags.find(name);
    if (it == m_flags.end()) {
        m_flags.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

bool PanelSlide::get_bool(std::string_view name) const {
    auto it = m_flags.find(name);
    return it != m_flags.end() && it->second;
}

void PanelSlide::on_frame() {
    float goal = target() ? 1.0f : 0.0f;
    // Zero or negative durations jump straight to the goal, which also keeps them out of the
    // division below.
    if (m_duration_s <= 0.0f) {
        m_progress = goal;
    } else {
        float step = frame_time() / m_duration_s;
        // The clamp stops at the goal; once there, the second branch holds the value.
        m_progress = goal > m_progress ? std::min(goal, m_progress + step)
                                       : std::max(goal, m_progress - step);
    }
    apply();
}

void PanelSlide::apply() {
    float t = m_progress;
    // Smoothstep: progress 0.25 gives 0.0625 * 2.5 = 0.15625 of the way.
    float eased = t * t * (3.0f - 2.0f * t);
    UiRect& rect = object().get_component<UiRect>().checked();
    const glm::vec2 at = m_hidden + (m_shown - m_hidden) * eased;
    rect.set_anchored_position(at);
    // A panel with a portrait arrangement slides there too, from and to the same places.
    if (auto portrait = rect.portrait_layout()) {
        portrait->anchored_position = at;
        rect.set_portrait_layout(*portrait);
    }
}

}  // namespace fb
