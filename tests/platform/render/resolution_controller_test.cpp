// The dynamic resolution's steps and hysteresis, with frame times fed in by hand.

#include "platform/render/resolution_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fb {
namespace {

// `count` frames of `ms` each.
using Frames = std::pair<int, double>;

float feed(ResolutionController& c, const std::vector<Frames>& frames) {
    for (const auto& [count, ms] : frames)
        for (int i = 0; i < count; ++i) c.frame(ms);
    return c.scale();
}

TEST(ResolutionController, StepsGoFromOneDownToTheDevicesCssPixels) {
    const struct {
        float lowest;
        std::vector<float> steps;
    } cases[] = {
        {1.0f / 3.0f, {1.0f, 0.8f, 0.64f, 0.5f, 0.4f, 1.0f / 3.0f}},
        {0.5f, {1.0f, 0.8f, 0.64f, 0.5f}},  // ratio 2: the lowest is a step already
        {1.0f / 1.75f, {1.0f, 0.8f, 0.64f, 1.0f / 1.75f}},
        {1.0f, {1.0f}},  // ratio 1 (and the desktop): nothing below the window's pixels
        {4.0f, {1.0f}},  // out of range: clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolutionController(c.lowest).steps(), c.steps) << c.lowest;
}

TEST(ResolutionController, SlowFramesStepDownAndFastOnesStepBackUp) {
    // Budget 8 ms, 8 slow frames down, 90 fast ones up, 20 frames settle after a change.
    const double slow = 20.0, fast = 4.0;
    const struct {
        std::string what;
        std::vector<Frames> frames;
        float scale;
    } cases[] = {
        {"fast frames keep the full scale", {{500, fast}}, 1.0f},
        {"seven slow frames are not enough", {{7, slow}}, 1.0f},
        {"eight slow frames step down once", {{8, slow}}, 0.8f},
        {"a frame just within the budget is not slow", {{100, 8.0}}, 1.0f},
        {"frames right after a change are not counted", {{8, slow}, {20, slow}}, 0.8f},
        {"once settled, slow frames step down again", {{8, slow}, {20, slow}, {8, slow}}, 0.64f},
        {"never below the lowest step", {{5000, 100.0}}, 1.0f / 3.0f},
        {"90 frames that would fit one step up go back up",
         {{8, slow}, {20, fast}, {90, fast}},
         1.0f},
        {"89 are not enough", {{8, slow}, {20, fast}, {89, fast}}, 0.8f},
        // 5.5 ms at 0.8 would be 8.6 ms at 1: over 80 % of the budget, so it stays.
        {"frames that would not fit one step up stay", {{8, slow}, {2000, 5.5}}, 0.8f},
        {"a slow frame starts the count up again",
         {{8, slow}, {20, fast}, {89, fast}, {1, slow}, {89, fast}},
         0.8f},
    };
    const ResolutionSettings settings{8.0, 8, 90, 20, 0.8, false};
    for (const auto& c : cases) {
        ResolutionController controller(1.0f / 3.0f, settings);
        EXPECT_EQ(feed(controller, c.frames), c.scale) << c.what;
    }
    // Alternating slow and fast frames: the slow ones never outnumber the others by eight.
    ResolutionController alternating(1.0f / 3.0f, settings);
    for (int i = 0; i < 500; ++i) {
        alternating.frame(slow);
        alternating.frame(fast);
    }
    EXPECT_EQ(alternating.scale(), 1.0f);
}

TEST(ResolutionController, StartingLowItClimbsOneStepAtATimeAsFramesAllow) {
    ResolutionSettings settings{8.0, 8, 90, 20, 0.8, true};
    ResolutionController c(1.0f / 3.0f, settings);
    EXPECT_EQ(c.scale(), 1.0f / 3.0f);
    // A frame's time grows with its pixels: 2 ms at a third, 2.9 at 0.4, 4.5 at 0.5, 7.4 at
    // 0.64. It climbs while the next step would stay within 80 % of the 8 ms budget.
    std::vector<float> seen;
    for (int i = 0; i < 2000; ++i) {
        const float before = c.scale();
        const float s = c.frame(2.0 * (before * 3.0) * (before * 3.0));
        if (s != before) seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.4f, 0.5f}));
}

}  // namespace
}  // namespace fb
