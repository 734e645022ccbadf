/*
 * Refreshes the outline texts from the label in child 0 every frame, so changes to its text, size
 * or offset carry over to the copies.
 */
#include "game/fish/number_outline.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/world_text.h"

namespace game {

void NumberOutline::on_frame() {
    if (object().child_count() == 0) return;
    auto label = object().child(0)->get_component<fb::WorldText>();
    if (!label) return;
    // The copies' sizes are in this object's units; the label's in its own.
    const float ratio =
        label->object().lossy_scale().y / std::max(std::abs(object().lossy_scale().y), 1e-6f);
    // Six percent of the label's scaled font size: size 10 at scale 0.5 shifts a copy by 0.3 on
    // each axis.
    const float step = 0.06f * label->font_size() * label->object().lossy_scale().y;
    const glm::vec2 offsets[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    int i = 0;
    for (const auto& copy : object().get_components<fb::WorldText>()) {
        copy->set_text(label->text());
        copy->set_font_size(label->font_size() * ratio);
        copy->set_box_size(label->box_size() * ratio);
        // The index wraps, so a fifth copy would land on the first one's corner.
        copy->set_offset(glm::vec3(offsets[i % 4] * step, 0.0f) + label->offset());
        ++i;
    }
}

}  // namespace game
