// The sea's moving decorations: a swimming fish's tail wiggle and the rising bubbles.

#include <gtest/gtest.h>

#include <cmath>

#include "game/art/art.h"
#include "game/art/bubble_rise.h"
#include "game/art/tail_wiggle.h"
#include "platform/render/sprite.h"
#include "support/game_fixture.h"

namespace game::test {
namespace {

class Decorations : public fb::test::GameTest {};

TEST_F(Decorations, TheTailSwapsPicturesEachPeriod) {
    const fb::PictureRef first = art::picture(art::fish_picture(0));
    const fb::PictureRef second = art::picture(art::fish_picture(0, true));
    auto body = make("Body");
    auto sprite = body->add_component<fb::SpriteRenderer>(first);
    auto wiggle = body->add_component<TailWiggle>();
    wiggle->first = first;
    wiggle->second = second;
    wiggle->period = 0.3f;  // 18 frames of 1/60 s
    // Checked between swaps (at frames 18, 36, 54, or a frame later each by rounding).
    struct Case {
        int frames;
        bool second;
    };
    for (const Case& c : {Case{10, false}, Case{15, true}, Case{20, false}, Case{17, true}}) {
        frames(c.frames);
        EXPECT_EQ(sprite->picture(), c.second ? second : first) << c.frames;
    }
}

TEST_F(Decorations, ABubbleRisesSwaysAndStartsAgainAtTheBottom) {
    auto bubble = make("Bubble");
    bubble->set_position({0.0f, 1.0f, 0.0f});
    auto rise = bubble->add_component<BubbleRise>();
    rise->top = 2.0f;
    rise->speed = 0.6f;
    frames(60);  // one second: 0.6 up
    EXPECT_NEAR(bubble->position().y, 1.6f, 1e-3f);
    EXPECT_NE(bubble->position().x, 0.0f);
    EXPECT_LT(std::abs(bubble->position().x), 0.15f);
    frames(60);  // past the top after 40 frames: back at the bottom, rising again
    EXPECT_NEAR(bubble->position().y, -2.0f + 0.6f * 20.0f / 60.0f, 0.02f);
}

}  // namespace
}  // namespace game::test
