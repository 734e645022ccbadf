#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace fb {

void Image::set_fill_amount(float amount) {
    m_fill_amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::set_native_size() {
    UiRect& rect = object().get_component<UiRect>().checked();
    if (!m_picture) return;
    // The native size replaces the size whatever the anchors stretch: collapse them onto
    // their reference point so the element keeps its place.
    glm::vec2 min = rect.anchor_min(), max = rect.anchor_max();
    if (min != max) {
        glm::vec2 at = min + (max - min) * rect.pivot();
        rect.set_anchors(at, at);
    }
    rect.set_size_delta(m_picture->native_size());
}

}  // namespace fb
