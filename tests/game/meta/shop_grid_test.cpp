// The shop's grid: selection buttons fill rows of cells from the top-left corner, in child
// order, also those added after the shop opened; a child without a rectangle keeps its cell
// empty.

#include <gtest/gtest.h>

#include <string>

#include "game/meta/shop_grid.h"
#include "platform/ui/ui_rect.h"
#include "support/game_fixture.h"

namespace game::test {
namespace {

class ShopGridTest : public fb::test::GameTest {};

TEST_F(ShopGridTest, ButtonsFillRowsOfCellsFromTheTopLeft) {
    auto content = make("Content");
    auto grid = content->add_component<ShopGrid>();
    grid->columns = 3;
    grid->cell = {200.0f, 100.0f};
    auto cell = [&](int i) {
        auto child = make("Button" + std::to_string(i), content);
        if (i != 2) child->add_component<fb::UiRect>();  // child 2 has no rectangle
        return child;
    };
    for (int i = 0; i < 5; ++i) cell(i);
    frames(1);
    cell(5);  // added later, as the shop adds buttons
    frames(1);

    struct Case {
        int child;
        glm::vec2 position;
    };
    const Case cases[] = {
        {0, {100, -50}}, {1, {300, -50}}, {3, {100, -150}}, {4, {300, -150}}, {5, {500, -150}},
    };
    for (const Case& c : cases) {
        auto rect = content->child_ref(c.child).get_component<fb::UiRect>();
        EXPECT_EQ(rect->anchored_position(), c.position) << c.child;
        EXPECT_EQ(rect->anchor_min(), glm::vec2(0, 1)) << c.child;
        EXPECT_EQ(rect->pivot(), glm::vec2(0.5f, 0.5f)) << c.child;
    }
}

}  // namespace
}  // namespace game::test
