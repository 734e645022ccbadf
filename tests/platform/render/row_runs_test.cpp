// Pixels kept as runs of a colour along their rows: any part of a row comes back as it was,
// blended it gives what blending its pixels does, and pixels that would need more memory than
// allowed are not kept at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/pixel_blend.h"
#include "platform/render/row_runs.h"

namespace fb {
namespace {

// Rows of a few colours (some translucent) in runs of varied length: a run ends at every
// position around the four-pixel steps somewhere in the picture.
std::vector<std::uint32_t> pixels(int width, int height) {
    const std::uint32_t palette[] = {0xff2080c0u, 0xff2080c1u, 0x80ffffffu,
                                     0x00000000u, 0xff000000u, 0x20e0f0ffu};
    std::vector<std::uint32_t> out;
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            state = state * 1103515245u + 12345u;
            const int run = 1 + static_cast<int>((state >> 16) % static_cast<std::uint32_t>(y + 2));
            const std::uint32_t c = palette[(state >> 8) % std::size(palette)];
            for (int i = 0; i < run && x < width; ++i, ++x) out.push_back(c);
        }
    }
    return out;
}

std::size_t naive_runs(const std::vector<std::uint32_t>& p, int width) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (i % static_cast<std::size_t>(width) == 0 || p[i] != p[i - 1]) ++n;
    return n;
}

TEST(RowRuns, EveryPartOfEveryRowComesBackAsItWas) {
    for (const int width : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 256}) {
        const int height = 9;
        const std::vector<std::uint32_t> p = pixels(width, height);
        RowRuns runs;
        ASSERT_TRUE(runs.encode(p.data(), width, height, 1u << 20)) << width;
        EXPECT_EQ(runs.runs(), naive_runs(p, width)) << width;
        EXPECT_EQ(runs.runs(), RowRuns::count(p.data(), width, height, 1u << 20)) << width;
        EXPECT_EQ(runs.bytes(), RowRuns::bytes_for(runs.runs(), height)) << "held exactly";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (const int count : {1, 2, 5, width - x}) {
                    if (count > width - x) continue;
                    std::vector<std::uint32_t> out(static_cast<std::size_t>(count) + 1,
                                                   0xdeadbeefu);
                    runs.fill(y, x, count, out.data());
                    const auto* from = p.data() + y * width + x;
                    EXPECT_EQ(std::vector<std::uint32_t>(out.begin(), out.end() - 1),
                              std::vector<std::uint32_t>(from, from + count))
                        << width << " " << y << " " << x << " " << count;
                    EXPECT_EQ(out.back(), 0xdeadbeefu) << "nothing past the part";
                }
    }
}

TEST(RowRuns, BlendingRunsGivesWhatBlendingTheirPixelsDoes) {
    const int width = 37, height = 6;
    const std::vector<std::uint32_t> p = pixels(width, height);
    RowRuns runs;
    ASSERT_TRUE(runs.encode(p.data(), width, height, 1u << 20));
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x)
            frame[static_cast<std::size_t>(x)] = 0x7f000000u | static_cast<std::uint32_t>(x * 6151);
        std::vector<std::uint32_t> expected = frame;
        blend_row(expected.data() + 3, p.data() + y * width + 3, width - 5);
        runs.blend(y, 3, width - 5, frame.data() + 3);
        EXPECT_EQ(frame, expected) << y;
    }
}

TEST(RowRuns, KeepsNothingBeyondItsMemoryOrSize) {
    const int width = 64, height = 8;
    const std::vector<std::uint32_t> p = pixels(width, height);
    const std::size_t need = RowRuns::bytes_for(naive_runs(p, width), height);
    RowRuns runs;
    ASSERT_TRUE(runs.encode(p.data(), width, height, need)) << "exactly enough";
    EXPECT_FALSE(runs.encode(p.data(), width, height, need - 1));
    EXPECT_TRUE(runs.empty()) << "what it held before is gone too";
    EXPECT_EQ(runs.bytes(), 0u);
    // A row wider than a run's end can say.
    const std::vector<std::uint32_t> wide(70000, 0xff102030u);
    EXPECT_FALSE(runs.encode(wide.data(), 70000, 1, 1u << 20));
    EXPECT_FALSE(runs.encode(nullptr, 4, 4, 1u << 20));
    EXPECT_FALSE(runs.encode(p.data(), 0, 4, 1u << 20));
}

}  // namespace
}  // namespace fb
