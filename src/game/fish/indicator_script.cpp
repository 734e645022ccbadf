/*
 * Each frame the indicator is turned towards its target first, and then its distance to that
 * target decides whether Pointer is active. The arrow builder hangs two sprites under the
 * indicator, so they inherit its turn through the parent transform.
 */
#include "game/fish/indicator_script.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/sprite.h"

namespace game {

void IndicatorScript::on_frame() {
    // No boss in this level, or the boss has been eaten: leave the pointer as it is.
    const fb::SceneObject* target = Target.get();
    if (!target) return;
    fb::SceneObject& indicator = object();
    indicator.look_at(target->position());
    float distance = glm::length(target->position() - indicator.position());
    // The bound is inclusive: with HideDistance 3, a distance of 3 still shows the pointer and 2.9
    // hides it.
    SetChildrenActive(distance >= HideDistance);
}

void IndicatorScript::SetChildrenActive(bool value) {
    Pointer->set_active(value);
}

fb::Handle<fb::SceneObject> add_pointer_arrow(fb::SceneObject& indicator,
                                              const fb::PictureRef& arrow, float length,
                                              int sorting_order) {
    // Columns: where the child's x, y and z axes go in the indicator's axes.
    const glm::mat3 flat_on_up(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
    // The third column must be the cross product of the first two, (0, -1, 0) here, because
    // quat_cast expects a pure rotation without mirroring.
    const glm::mat3 flat_on_right(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
    float picture_length = arrow ? arrow->world_size().y : 0.0f;
    // A picture 2 units tall with length 0.5 gives scale 0.25; a missing or zero-height picture
    // keeps scale 1 and avoids dividing by zero.
    float scale = picture_length > 0.0f ? length / picture_length : 1.0f;

    fb::Handle<fb::SceneObject> first;
    const char* names[2] = {"Arrow", "ArrowVertical"};
    const glm::mat3* turns[2] = {&flat_on_up, &flat_on_right};
    for (int i = 0; i < 2; ++i) {
        fb::Handle<fb::SceneObject> child = indicator.create_child(names[i]);
        child->set_local_rotation(glm::normalize(glm::quat_cast(*turns[i])));
        child->set_local_scale(glm::vec3(scale));
        auto sprite = child->add_component<fb::SpriteRenderer>(arrow);
        sprite->set_sorting_order(sorting_order);
        if (i == 0) first = child;
    }
    return first;
}

}  // namespace game
