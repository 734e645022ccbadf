// The boss pointer: when it hides, that it stays hidden, that it needs a live boss, and that
// the arrow reads on screen as pointing at the boss.

#include <gtest/gtest.h>

#include <cmath>

#include "fish_fixture.h"
#include "game/art/art.h"
#include "game/fish/indicator_script.h"
#include "game/fish/pointer_arrow.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"

namespace game::test {
namespace {

// Each test places the boss, runs frames so that the script on the indicator reacts, then reads
// back whether the indicator is still active, how it is turned, or where its arrow lands. The
// fixture makes one object both the script's owner and its Pointer, so hiding switches off the
// very object the script sits on, and a test that needs it again must reactivate it by hand. The
// arrow tests set HideDistance to 0 so that hiding cannot interfere with what they measure.
class PointerTest : public FishTest {
  protected:
    PointerTest() {
        indicator = make("TargetIndicator");
        indicator->set_position({1, 0.5f, 0});  // 0.5 above a player fish at (1, 0)
        boss = make("Boss");
        pointer = indicator->add_component<IndicatorScript>();
        pointer->Target = boss;
        pointer->Pointer = indicator;
        pointer->HideDistance = 3.0f;
    }
    fb::Handle<fb::SceneObject> indicator, boss;
    fb::Handle<IndicatorScript> pointer;
};

TEST_F(PointerTest, HiddenOnlyBelowHideDistanceFromTheIndicator) {
    struct Case {
        float hide_distance;
        glm::vec3 boss_at;
        bool shown;
    };
    // The rule is strict: 3.5 - 0.5 is exactly 3 and stays shown, while 3.49 - 0.5 = 2.99 hides.
    // With a distance of 0 or less no boss can be closer, not even one on the same point.
    const Case cases[] = {
        {3.0f, {1, 3.5f, 0}, true},  // exactly 3 from the indicator
        {3.0f, {1, 3.49f, 0}, false},
        {3.0f, {1, 3.2f, 0}, false},  // 3.2 from the fish, 2.7 from the indicator above it
        {3.0f, {1, 0.5f, 3}, true},   // all three coordinates count
        {3.0f, {20, 20, 0}, true},
        {0.0f, {1, 0.5f, 0}, true},  // never hidden
        {-1.0f, {1, 0.6f, 0}, true},
    };
    for (const Case& c : cases) {
        // An earlier case may have hidden the indicator, and it would not come back by itself.
        indicator->set_active(true);
        pointer->HideDistance = c.hide_distance;
        boss->set_position(c.boss_at);
        frames(1);
        EXPECT_EQ(indicator->active_self(), c.shown) << c.boss_at.x << ", " << c.boss_at.y;
    }
}

TEST_F(PointerTest, TurnsItsForwardToTheBossAndOnceHiddenStaysHidden) {
    // The offset from the indicator is (4, 3), length 5: beyond the hide distance, with unit
    // direction (0.8, 0.6).
    boss->set_position({5, 3.5f, 0});
    frames(1);
    glm::vec3 f = indicator->forward();
    EXPECT_NEAR(f.x, 0.8f, 1e-5f);
    EXPECT_NEAR(f.y, 0.6f, 1e-5f);

    // The offset is now (1, 0.5), about 1.12 long, so the indicator hides.
    boss->set_position({2, 1, 0});
    frames(1);
    EXPECT_FALSE(indicator->active_self());
    boss->set_position({30, 30, 0});
    frames(30);
    EXPECT_FALSE(indicator->active_self());
}

TEST_F(PointerTest, WithoutALiveBossItKeepsItsActivityAndLastTurn) {
    boss->set_position({1, 10, 0});
    frames(1);
    glm::quat turn = indicator->rotation();

    pointer->Target = {};  // a level without a boss
    frames(3);
    EXPECT_TRUE(indicator->active_self());
    EXPECT_EQ(indicator->rotation(), turn);

    pointer->Target = boss;
    boss->set_position({1, 1, 0});
    // The boss is 0.5 away and still counts during this frame, so the indicator hides one last
    // time.
    boss->destroy();  // eaten this frame: still in place until the frame ends
    frames(1);
    EXPECT_FALSE(indicator->active_self());
    // Shown again by hand, it stays shown: the dead boss's last place no longer counts.
    indicator->set_active(true);
    frames(3);
    EXPECT_TRUE(indicator->active_self());
}

TEST_F(PointerTest, TheArrowPointsAtTheBossOnScreen) {
    add_pointer_arrow(*indicator, art::picture(art::kBossPointer), 0.8f);
    ASSERT_EQ(indicator->child_count(), 2);
    const glm::vec2 window = fb::Screen::window_size();
    const fb::CameraView view{{1, 0}, 6.0f};
    pointer->HideDistance = 0.0f;

    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 210.0f, 270.0f, 300.0f, 359.0f}) {
        float a = glm::radians(degrees);
        glm::vec3 at = indicator->position() + 7.0f * glm::vec3(std::cos(a), std::sin(a), 0.0f);
        // The float cosine of 90 or 270 degrees is not quite 0, so x is copied to make the
        // direction exactly vertical.
        if (degrees == 90.0f || degrees == 270.0f)
            at.x = indicator->position().x;  // straight above, below
        boss->set_position(at);
        frames(1);

        // Both points go through the same projection, so the expected direction is already in
        // window axes.
        glm::vec2 wanted = glm::normalize(fb::world_to_window(at, view, window) -
                                          fb::world_to_window(indicator->position(), view, window));
        int flat = 0;
        for (int i = 0; i < 2; ++i) {
            const auto& sprite = *indicator->child_ref(i).get_component<fb::SpriteRenderer>();
            glm::mat3 m = fb::sprite_transform(sprite, view, window);
            glm::vec2 x_axis(m[0]), y_axis(m[1]);
            // The cross product of the picture's two projected axes is its area on screen,
            // compared with its height squared so that the threshold does not depend on pixel
            // scale.
            float area = std::abs(x_axis.x * y_axis.y - x_axis.y * y_axis.x);
            if (area < 1e-3f * glm::dot(y_axis, y_axis)) continue;  // edge-on: draws nothing
            ++flat;
            // The picture's up (mesh +y) is the arrow's point.
            EXPECT_GT(glm::dot(glm::normalize(y_axis), wanted), 0.9999f) << degrees << " degrees";
            // Not squashed: the picture keeps its proportions.
            EXPECT_NEAR(glm::length(x_axis), glm::length(y_axis), 1e-3f * glm::length(y_axis));
        }
        // Exactly one of the two pictures may face the viewer; without this count, two edge-on
        // pictures would skip every check above.
        EXPECT_EQ(flat, 1) << degrees << " degrees";
    }
}

TEST_F(PointerTest, TheSceneArrowCirclesTheIndicatorOnTheBossSideAndHidesWithoutABoss) {
    auto arrow = make("Arrow", indicator);
    auto sprite = arrow->add_component<fb::SpriteRenderer>(art::picture(art::kBossPointer));
    arrow->add_component<PointerArrow>();
    pointer->HideDistance = 0.0f;
    for (glm::vec2 offset :
         {glm::vec2(4, 3), glm::vec2(-5, 0), glm::vec2(0, -2), glm::vec2(-1, 1)}) {
        boss->set_position(indicator->position() + glm::vec3(offset, 0.0f));
        frames(2);
        const glm::vec2 towards = glm::normalize(offset);
        // Only the direction matters, not the boss's distance: offset (4, 3) puts the arrow at
        // (0.8, 0.6) times kOrbit.
        const glm::vec3 at = arrow->position() - indicator->position();
        EXPECT_NEAR(at.x, towards.x * PointerArrow::kOrbit, 1e-4f) << offset.x << ", " << offset.y;
        EXPECT_NEAR(at.y, towards.y * PointerArrow::kOrbit, 1e-4f) << offset.x << ", " << offset.y;
        // The picture's up is the arrow's point.
        EXPECT_NEAR(arrow->up().x, towards.x, 1e-4f) << offset.x << ", " << offset.y;
        EXPECT_NEAR(arrow->up().y, towards.y, 1e-4f) << offset.x << ", " << offset.y;
        EXPECT_TRUE(sprite->visible());
    }
    // The indicator object stays active without a target, so the arrow's own sprite has to
    // disappear.
    pointer->Target = {};
    frames(1);
    EXPECT_FALSE(sprite->visible());
}

}  // namespace
}  // namespace game::test
