/*
 * Adds up frame time and, once a period is reached, flips the sprite's picture, dropping overshoot
 * instead of carrying it over.
 */
#include "game/art/tail_wiggle.h"

#include "platform/core/scene_object.h"
#include "platform/render/sprite.h"

namespace game {

void TailWiggle::on_frame() {
    m_clock += frame_time();
    if (m_clock < period) return;
    m_clock = 0.0f;
    m_second = !m_second;
    if (auto sprite = object().get_component<fb::SpriteRenderer>())
        sprite->set_picture(m_second ? second : first);
}

}  // namespace game
