#include "game/fish/number_outline.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/world_text.h"

namespace game {

namespace {

// Half the longest side of the fish's drawn body (the first child of `fish` with a sprite),
// world units; 0 without one.
float half_length(const fb::SceneObject& fish) {
    for (const fb::SceneObject* child : fish.children())
        if (auto s = child->get_component<fb::SpriteRenderer>(); s && s->picture()) {
            const glm::vec2 size = s->picture()->world_size();
            const glm::vec3 scale = glm::abs(child->lossy_scale());
            return 0.5f * std::max(size.x * scale.x, size.y * scale.y);
        }
    return 0.0f;
}

}  // namespace

void NumberOutline::on_frame() {
    if (object().child_count() == 0) return;
    auto label = object().child(0)->get_component<fb::WorldText>();
    if (!label) return;
    // Over the fish, clear of its body whichever way it swims: the label's centre half the
    // fish's length and half its own height above the fish's centre, as the fish grows.
    if (const fb::SceneObject* fish = object().parent_ptr()) {
        const float reach = half_length(*fish);
        if (reach > 0.0f) {
            const float text_half = 0.5f * label->font_size() * label->object().lossy_scale().y;
            label->set_offset({0.0f, reach + 0.9f * text_half, 0.0f});
        }
    }
    // The copies' sizes are in this object's units; the label's in its own.
    const float ratio =
        label->object().lossy_scale().y / std::max(std::abs(object().lossy_scale().y), 1e-6f);
    const float step = 0.06f * label->font_size() * label->object().lossy_scale().y;
    const glm::vec2 offsets[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    int i = 0;
    for (const auto& copy : object().get_components<fb::WorldText>()) {
        copy->set_text(label->text());
        copy->set_font_size(label->font_size() * ratio);
        copy->set_box_size(label->box_size() * ratio);
        copy->set_offset(glm::vec3(offsets[i % 4] * step, 0.0f) + label->offset());
        ++i;
    }
}

}  // namespace game
