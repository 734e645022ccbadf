// Pixels blended into a frame in memory: four at a time and one by one give the same result,
// exact at alpha 0 and 255, rounded to nearest between; the frame keeps its alpha byte; text
// masks take their colour from the command and their alpha from the mask.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/pixel_blend.h"
#include "platform/render/pixel_math.h"

namespace fb {
namespace {

std::uint32_t channel(std::uint32_t p, int shift) {
    return (p >> shift) & 0xff;
}

// (c * a + frame * (255 - a)) / 255, rounded.
std::uint32_t expected(std::uint32_t frame, std::uint32_t c, std::uint32_t a) {
    return static_cast<std::uint32_t>(
        std::lround((static_cast<double>(c) * a + static_cast<double>(frame) * (255 - a)) / 255.0));
}

TEST(PixelBlend, RowsBlendEveryAlphaExactlyWhateverTheirLength) {
    // Lengths around the four- and eight-pixel steps; pixels with every alpha, runs fully
    // transparent and fully opaque among them (and eight that are half of each).
    for (const int count : {1, 3, 4, 5, 8, 9, 13, 16, 17, 64}) {
        std::vector<std::uint32_t> src(static_cast<std::size_t>(count));
        std::vector<std::uint32_t> dst(src.size());
        for (int i = 0; i < count; ++i) {
            const std::uint32_t a =
                i < 8 ? (i < 4 ? 0u : 255u) : static_cast<std::uint32_t>(i * 37 % 256);
            src[static_cast<std::size_t>(i)] =
                (a << 24) | (static_cast<std::uint32_t>(i * 91 % 256) << 16) |
                (static_cast<std::uint32_t>(i * 53 % 256) << 8) | 0x7fu;
            dst[static_cast<std::size_t>(i)] =
                0xa0000000u | (static_cast<std::uint32_t>(i * 29 % 256) << 16) | 0x4080u;
        }
        // Every path this machine has, and the one blend_row picks.
        for (const int path : {-1, 0, 1, 2}) {
            const auto p = static_cast<BlendPath>(std::max(path, 0));
            if (!blend_path_available(p)) continue;
            std::vector<std::uint32_t> out = dst;
            if (path < 0)
                blend_row(out.data(), src.data(), count);
            else
                blend_row(out.data(), src.data(), count, p);
            for (std::size_t i = 0; i < src.size(); ++i) {
                const std::uint32_t a = src[i] >> 24;
                EXPECT_EQ(out[i] >> 24, 0xa0u) << "the frame's alpha stays, pixel " << i;
                for (const int shift : {16, 8, 0})
                    ASSERT_EQ(channel(out[i], shift),
                              expected(channel(dst[i], shift), channel(src[i], shift), a))
                        << "path " << path << " count " << count << " pixel " << i << " shift "
                        << shift;
            }
        }
    }
}

TEST(PixelBlend, MasksTakeTheCommandsColourAndScaleItsAlpha) {
    const std::vector<std::uint32_t> mask = {0x00ffffffu, 0xffffffffu, 0x80ffffffu, 0x40123456u};
    for (const std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{128}}) {
        // The frame: red 0x60, green 0x40, blue 0x20.
        const std::uint32_t frame = pack_pixel(0x60, 0x40, 0x20, 0xff);
        std::vector<std::uint32_t> out(mask.size(), frame);
        blend_mask_row(out.data(), mask.data(), static_cast<int>(mask.size()),
                       Rgba{200, 100, 0, alpha});
        EXPECT_EQ(out[0], frame) << "an empty mask pixel leaves the frame alone";
        for (std::size_t i = 1; i < mask.size(); ++i) {
            const std::uint32_t a =
                static_cast<std::uint32_t>(std::lround((mask[i] >> 24) * alpha / 255.0));
            EXPECT_NEAR(static_cast<double>(pixel_red(out[i])),
                        static_cast<double>(expected(0x60, 200, a)), 1.0);
            EXPECT_NEAR(static_cast<double>(pixel_green(out[i])),
                        static_cast<double>(expected(0x40, 100, a)), 1.0);
            EXPECT_NEAR(static_cast<double>(pixel_blue(out[i])),
                        static_cast<double>(expected(0x20, 0, a)), 1.0);
        }
    }
}

}  // namespace
}  // namespace fb
