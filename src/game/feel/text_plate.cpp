/*
 * Refits the plate from its label's character count, font size and weight, capped at the parent's
 * width. Only the width is changed; the height stays as it was set.
 */
#include "game/feel/text_plate.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace game {

// Ten regular characters at size 20, with no lead and a margin of 20, give 10 * 20 * 0.56 + 40 =
// 152.
float TextPlate::width_for(std::size_t chars, float font_size, bool bold, float lead,
                           float margin) {
    return lead + static_cast<float>(chars) * font_size * (bold ? 0.62f : 0.56f) + 2.0f * margin;
}

void TextPlate::fit() {
    const fb::Text* label = Label.get();
    auto rect = object().get_component<fb::UiRect>();
    if (!label || !rect) return;
    // Characters, not bytes.
    std::size_t chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (const char c : label->text())
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    float width = width_for(chars, label->font_size(), label->bold(), Lead, Margin);
    if (const fb::SceneObject* parent = object().parent_ptr())
        if (auto outer = parent->get_component<fb::UiRect>())
            width = std::min(width, outer->width());
    glm::vec2 size = rect->size_delta();
    // Without words the lead and margins alone would still leave a bar, so the width drops to 0.
    size.x = chars == 0 ? 0.0f : width;
    rect->set_size_delta(size);
}

}  // namespace game
