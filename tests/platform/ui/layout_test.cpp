// Canvas scaling and element rectangles through anchors, pivots and parents; converting
// window points into an element's local coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui_fixture.h"

namespace fb::test {
namespace {

using Layout = UiTest;

// Compares each component within 0.001, since scaled rectangles carry float rounding; the text
// names the failing case.
void expect_near(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(Layout, CornerElementsKeepToTheirCornersAtEveryWindowShape) {
    struct Case {
        const char* name;
        glm::vec2 window;
        float scale;
    };
    // The expected scale is the smaller of the width and height ratios to 1920 x 1080. For 4:3
    // these are 1024 / 1920 = 0.533 and 768 / 1080 = 0.711, so 0.533 wins and the full width still
    // fits.
    const Case cases[] = {
        {"16:9", {1280, 720}, 720.0f / 1080.0f},
        {"21:9", {2520, 1080}, 1.0f},
        {"4:3", {1024, 768}, 1024.0f / 1920.0f},
    };
    auto top_right = element("coins", {1, 1}, {1, 1}, {-20, -20}, {300, 120});
    auto bottom_left = element("stick", {0, 0}, {0, 0}, {40, 40}, {400, 400});
    auto centre_panel = box("panel", {0, 0}, {1920, 1080});  // the whole reference layout
    for (const Case& c : cases) {
        Screen::set_window_size(c.window);
        const float s = canvas().scale_factor();
        EXPECT_NEAR(s, c.scale, 1e-5f) << c.name;
        FloatRect tr = top_right->get_component<UiRect>()->window_rect();
        // The masks build the top right corner from max.x and min.y, because window y grows
        // downwards and the top edge is the smaller y.
        expect_near(tr.max * glm::vec2(1, 0) + tr.min * glm::vec2(0, 1),
                    {c.window.x - 20 * s, 20 * s}, std::string(c.name) + " top right");
        expect_near(tr.size(), glm::vec2(300, 120) * s, c.name);
        FloatRect bl = bottom_left->get_component<UiRect>()->window_rect();
        // For the same reason the bottom edge is max.y, 40 scaled units above the window's lower
        // border.
        expect_near({bl.min.x, bl.max.y}, {40 * s, c.window.y - 40 * s},
                    std::string(c.name) + " bottom left");
        // Nothing of the reference layout is cut off.
        FloatRect all = centre_panel->get_component<UiRect>()->window_rect();
        EXPECT_GE(all.min.x, -1e-3f) << c.name;
        EXPECT_GE(all.min.y, -1e-3f) << c.name;
        EXPECT_LE(all.max.x, c.window.x + 1e-3f) << c.name;
        EXPECT_LE(all.max.y, c.window.y + 1e-3f) << c.name;
    }
}

TEST_F(Layout, MatchFactorBlendsWidthAndHeight) {
    Screen::set_window_size({2560, 1080});  // width ratio 4/3, height ratio 1
    canvas().set_scale_mode(Canvas::ScaleMode::Match);
    // The blend is geometric: halfway between 4/3 and 1 is sqrt(4/3), about 1.155, where a linear
    // blend would give 1.167. A match of 7 is clamped to 1.
    const std::pair<float, float> cases[] = {
        {0.0f, 4.0f / 3.0f}, {1.0f, 1.0f}, {0.5f, std::sqrt(4.0f / 3.0f)}, {7.0f, 1.0f}};
    for (auto [match, scale] : cases) {
        canvas().set_match(match);
        EXPECT_NEAR(canvas().scale_factor(), scale, 1e-5f) << "match " << match;
        expect_near(canvas().size(), glm::vec2(2560, 1080) / scale, "canvas size");
    }
    // A reference width of 0 has no usable ratio; the scale must come out as 0, not as infinity.
    canvas().set_reference_resolution({0, 1080});
    EXPECT_EQ(canvas().scale_factor(), 0.0f);
}

TEST_F(Layout, StretchedParentsScaledChildrenAndPassThroughObjects) {
    Screen::set_window_size({960, 540});  // half the reference: 0.5 px per unit
    auto panel = make("panel", canvas_object());
    auto r = panel->add_component<UiRect>();
    r->set_anchors({0, 0}, {1, 1});  // stretched, 100 units in from every edge
    // With stretched anchors the size delta is added to the parent's size: 1920 - 200 = 1720 wide
    // and 1080 - 200 = 880 high, centred.
    r->set_size_delta({-200, -200});
    EXPECT_EQ(r->canvas_rect(), (FloatRect{{100, 100}, {1820, 980}}));

    auto group = make("group", panel);  // no rect: passes the panel's rect through
    auto child = element("child", {1, 0}, {1, 0}, {-10, 10}, {50, 20}, group);
    child->set_local_scale({2, 2, 1});  // doubles about its pivot (the bottom right)
    auto rc = child->get_component<UiRect>();
    // The anchor is the panel's bottom right corner (1820, 100), so the pivot lands on (1810,
    // 110). The doubled size of 100 x 40 grows left and up from there, to (1710, 150).
    EXPECT_EQ(rc->canvas_rect(), (FloatRect{{1710, 110}, {1810, 150}}));
    // Canvas y runs up and window y down: the top edge at 150 becomes 540 - 150 * 0.5 = 465.
    EXPECT_EQ(rc->window_rect(), (FloatRect{{855, 465}, {905, 485}}));
    expect_near(rc->size(), {50, 20}, "unscaled size");
}

TEST_F(Layout, ScreenPointToLocalMeasuresFromThePivotWithYUp) {
    Screen::set_window_size({960, 540});
    auto stick = element("stick", {0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 200});
    auto& rect = *stick->get_component<UiRect>();
    // Pivot at canvas (300, 300) = window (150, 390).
    const std::pair<glm::vec2, glm::vec2> cases[] = {
        {{150, 390}, {0, 0}},      // the pivot
        {{250, 390}, {200, 0}},    // middle of the right edge
        {{150, 340}, {0, 100}},    // middle of the top edge: window y down, local y up
        {{350, 290}, {400, 200}},  // outside the rect still converts
    };
    for (auto [window, local] : cases) {
        glm::vec2 out{-1.0f};
        ASSERT_TRUE(screen_point_to_local(rect, window, out));
        expect_near(out, local, "local point");
    }
    // The point is 100 px right of the pivot, which is 200 canvas units; dividing by the element's
    // own scale of 0.5 gives 400.
    stick->set_local_scale({0.5f, 0.5f, 1});
    glm::vec2 out;
    ASSERT_TRUE(screen_point_to_local(rect, {250, 390}, out));
    expect_near(out, {400, 0}, "half scale doubles local distances");
}

TEST_F(Layout, ScreenPointToLocalFailsAndLeavesTheOutputAlone) {
    auto stick = element("stick", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& rect = *stick->get_component<UiRect>();
    auto loose = make("no canvas")->add_component<UiRect>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // The change is wrapped in a function so that it runs after the loop has restored the
        // shared state, not while the table is built.
        std::function<void()> setup;
        const UiRect* rect;
        glm::vec2 point;
    };
    const Case cases[] = {
        {"nan point", [] {}, &rect, {nan, 10}},
        {"infinite point", [] {}, &rect, {10, inf}},
        {"no canvas above", [] {}, loose.get(), {10, 10}},
        {"zero width",
         [&] {
             rect.set_size_delta({0, 100});
         },
         &rect,
         {960, 540}},
        {"zero scale",
         [&] {
             stick->set_local_scale({1, 0, 1});
         },
         &rect,
         {960, 540}},
        {"canvas of scale 0",
         [&] {
             canvas().set_reference_resolution({0, 0});
         },
         &rect,
         {10, 10}},
    };
    for (const Case& c : cases) {
        // Each case breaks one thing only.
        rect.set_size_delta({100, 100});
        stick->set_local_scale({1, 1, 1});
        canvas().set_reference_resolution({1920, 1080});
        glm::vec2 out{7, 7};
        // Proves that the conversion works just before the case breaks it. Without this, damage
        // left by an earlier case could make the failure below pass for the wrong reason.
        ASSERT_TRUE(screen_point_to_local(rect, {960, 540}, out));
        // A fresh marker value, since the successful call has overwritten it; any write by the
        // failing call would show.
        out = {7, 7};
        c.setup();
        EXPECT_FALSE(screen_point_to_local(*c.rect, c.point, out)) << c.name;
        EXPECT_EQ(out, glm::vec2(7, 7)) << c.name;
    }
}

}  // namespace
}  // namespace fb::test
