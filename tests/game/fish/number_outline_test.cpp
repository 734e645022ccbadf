// The outline round the number over a fish: four dark copies follow the label's text and
// size and sit a step off it diagonally, whatever scale the fish has.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fish_fixture.h"
#include "game/art/art.h"
#include "game/fish/number_outline.h"
#include "platform/render/sprite.h"
#include "platform/ui/world_text.h"

namespace game::test {
namespace {

using NumberOutlineTest = FishTest;

TEST_F(NumberOutlineTest, CopiesFollowTheLabelOneStepOffOnEachDiagonal) {
    for (float fish_scale : {1.0f, 0.2f}) {
        auto holder = make("Number");
        holder->set_local_scale(glm::vec3(fish_scale));
        for (int i = 0; i < 4; ++i) holder->add_component<fb::WorldText>("");
        holder->add_component<NumberOutline>();
        auto label = make("Label", holder);
        label->set_local_scale(glm::vec3(1.0f / fish_scale));  // undoes the fish's scale
        auto text = label->add_component<fb::WorldText>("12");
        text->set_font_size(0.4f);
        text->set_box_size({2.0f, 1.0f});
        text->set_offset({0.1f, 0.2f, 0.0f});
        frames(1);

        const float ratio = 1.0f / fish_scale;  // label units -> holder units
        const float step = 0.06f * 0.4f * label->lossy_scale().y;
        std::vector<glm::vec2> corners;
        for (const auto& copy : holder->get_components<fb::WorldText>()) {
            EXPECT_EQ(copy->text(), "12");
            EXPECT_NEAR(copy->font_size(), 0.4f * ratio, 1e-4f);
            EXPECT_NEAR(copy->box_size().x, 2.0f * ratio, 1e-4f);
            const glm::vec3 d = copy->offset() - text->offset();
            EXPECT_NEAR(std::abs(d.x), step, 1e-5f);
            EXPECT_NEAR(std::abs(d.y), step, 1e-5f);
            corners.push_back({d.x > 0 ? 1.0f : -1.0f, d.y > 0 ? 1.0f : -1.0f});
        }
        ASSERT_EQ(corners.size(), 4u);
        for (glm::vec2 corner :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
            EXPECT_NE(std::find(corners.begin(), corners.end(), corner), corners.end())
                << fish_scale << ": " << corner.x << ", " << corner.y;
        holder->destroy();
        frames(1);
    }
}

TEST_F(NumberOutlineTest, TheNumberFloatsAboveTheFishsBodyAsTheFishGrows) {
    auto fish = make("Fish");
    auto body = make("Body", fish);
    body->add_component<fb::SpriteRenderer>(art::picture(art::playable_picture(0)));
    auto holder = make("Number", fish);
    holder->add_component<fb::WorldText>("");
    holder->add_component<NumberOutline>();
    auto label = make("Label", holder);
    auto text = label->add_component<fb::WorldText>("3");
    text->set_font_size(0.4f);
    for (float scale : {0.1f, 0.25f}) {
        fish->set_local_scale(glm::vec3(scale));
        label->set_local_scale(glm::vec3(1.0f / 0.1f));
        frames(1);
        const glm::vec2 size = body->get_component<fb::SpriteRenderer>()->picture()->world_size();
        const float half_length = 0.5f * std::max(size.x, size.y) * scale;
        // Digits' ink is about 0.72 of the font size high, centred on the label.
        const float ink_half = 0.36f * 0.4f * label->lossy_scale().y;
        // The digits' lower edge stays off the body's farthest reach, whichever way it turns.
        EXPECT_GE(text->offset().y - ink_half, half_length) << scale;
        EXPECT_EQ(text->offset().x, 0.0f);
    }
}

}  // namespace
}  // namespace game::test
