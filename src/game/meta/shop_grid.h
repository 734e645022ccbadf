#pragma once
// Lays the shop's selection buttons (the children with a UiRect) out in rows of `columns`
// cells, left to right and top to bottom from the top-left corner (the UI has no layout
// groups). It arranges at start and every frame, so buttons added later fall into place.

#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace game {

class ShopGrid : public fb::ComponentOf<ShopGrid> {
  public:
    static constexpr std::string_view kTypeName = "ShopGrid";
    int columns = 3;
    glm::vec2 cell{230.0f, 230.0f};

  protected:
    void on_start() override { arrange(); }
    void on_frame() override { arrange(); }

  private:
    void arrange();
};

}  // namespace game
