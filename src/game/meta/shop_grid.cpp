/*
 * Places each child by its index alone, so a child without a UiRect still leaves its cell empty.
 */
#include "game/meta/shop_grid.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace game {

void ShopGrid::arrange() {
    const auto& children = object().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto rect = children[i]->get_component<fb::UiRect>();
        if (!rect) continue;
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        rect->set_anchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->set_pivot({0.5f, 0.5f});
        // The offset is to the tile's centre: with 3 columns and 230-unit cells, child 4 lands at
        // (345, -345).
        rect->set_anchored_position({cell.x * (static_cast<float>(col) + 0.5f),
                                     -cell.y * (static_cast<float>(row) + 0.5f)});
    }
}

}  // namespace game
