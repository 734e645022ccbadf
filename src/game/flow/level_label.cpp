/*
 * Fills two scene elements at start from GameManager's state: the level text and the picture of
 * the objective fish. The fish is found by comparing the objective's name with the table of fish
 * kinds; when no name matches, the Image keeps what it had.
 */
#include "game/flow/level_label.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "game/art/art.h"
#include "game/art/fish_kinds.h"
#include "game/state/game_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace game {

void LevelLabel::on_start() {
    object().get_component<fb::Text>()->set_text(
        "Level " + std::to_string(GameManager::Instance.checked().level_shown()));
}

void ObjectivePicture::on_start() {
    auto image = object().get_component<fb::Image>();
    for (int kind = 0; kind < art::kFishKindCount; ++kind) {
        if (art::kFishKinds[kind].name != GameManager::ObjectiveFish_Name) continue;
        fb::PictureRef picture = art::picture(art::fish_picture(kind));
        // Fitted into the element's square, keeping the picture's shape.
        if (auto rect = object().get_component<fb::UiRect>()) {
            const glm::vec2 box = rect->size_delta();
            // The floor keeps the divisions below from dividing by zero.
            const glm::vec2 size = glm::max(picture->world_size(), glm::vec2(1e-3f));
            // The smaller ratio makes both sides fit: a 100 by 100 box and a 2 by 1 picture give k
            // = 50, so the element becomes 100 by 50.
            const float k = std::min(box.x / size.x, box.y / size.y);
            rect->set_size_delta(size * k);
        }
        image->set_picture(std::move(picture));
        return;
    }
}

}  // namespace game
