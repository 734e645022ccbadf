// A frame in memory and its blits: copies land on the pixels of their destination and only
// inside the frame, a destination larger or smaller than its source takes the nearest texel,
// tiles kept as runs come out as their pixels would, and a turned copy of a quarter turn
// moves every texel to the pixel the turn takes it to.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/pixel_blend.h"
#include "platform/render/row_runs.h"
#include "platform/render/software_frame.h"

namespace fb {
namespace {

struct Image {
    int w, h;
    std::vector<std::uint32_t> pixels;
    Image(int width, int height, std::uint32_t fill)
        : w(width), h(height), pixels(static_cast<std::size_t>(width * height), fill) {}
    PixelView view() { return PixelView{pixels.data(), w, h, w * 4}; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

// Texels that name their own place: opaque, red = column, green = row.
Image numbered(int w, int h, std::uint32_t alpha = 0xff) {
    Image img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) = (alpha << 24) | (static_cast<std::uint32_t>(x) << 16) |
                           (static_cast<std::uint32_t>(y) << 8);
    return img;
}

TEST(SoftwareFrame, CopiesClipToTheFrameAndScaleToTheNearestTexel) {
    struct Case {
        const char* what;
        PixelRect src, dst;
    } cases[] = {
        {"same size", {2, 1, 6, 5}, {3, 4, 6, 5}},
        {"past every edge", {0, 0, 16, 16}, {-5, -3, 16, 16}},
        {"a pixel wider and taller", {0, 0, 8, 8}, {2, 2, 9, 9}},
        {"a pixel narrower", {4, 4, 8, 8}, {1, 1, 7, 8}},
    };
    Image texels = numbered(16, 16);
    for (const Case& c : cases) {
        for (const bool blend : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (blend ? ", blended" : ", copied"));
            Image frame(10, 10, 0x11223344u);
            SoftwareFrame f;
            f.attach(frame.view());
            f.copy(texels.view(), c.src, c.dst, blend);
            for (int y = 0; y < frame.h; ++y)
                for (int x = 0; x < frame.w; ++x) {
                    const bool inside = x >= c.dst.x && x < c.dst.x + c.dst.w && y >= c.dst.y &&
                                        y < c.dst.y + c.dst.h;
                    const int u = c.src.x + (x - c.dst.x) * c.src.w / c.dst.w;
                    const int v = c.src.y + (y - c.dst.y) * c.src.h / c.dst.h;
                    // Opaque texels replace the colour; blended, the frame keeps its alpha
                    // byte, copied it takes the texel's.
                    const std::uint32_t texel = inside ? texels.at(u, v) : 0u;
                    const std::uint32_t want = !inside ? 0x11223344u
                                               : blend ? 0x11000000u | (texel & 0xffffffu)
                                                       : texel;
                    ASSERT_EQ(frame.at(x, y), want) << "pixel " << x << ", " << y;
                }
        }
    }
}

TEST(SoftwareFrame, TilesKeptAsRunsComeOutAsTheirPixelsDo) {
    // Rows of a few runs, translucent ones among them, drawn at their size and a pixel wider.
    Image tile(12, 6, 0);
    for (int y = 0; y < tile.h; ++y)
        for (int x = 0; x < tile.w; ++x)
            tile.at(x, y) = x < 5 ? 0xff2080c0u : (x < 9 ? 0x80ffffffu : 0x00000000u | y);
    RowRuns runs;
    ASSERT_TRUE(runs.encode(tile.pixels.data(), tile.w, tile.h, 1 << 20));
    for (const PixelRect dst : {PixelRect{1, 2, 12, 6}, PixelRect{-2, 3, 13, 7}})
        for (const bool blend : {false, true}) {
            Image from_runs(14, 12, 0xff405060u), from_pixels(14, 12, 0xff405060u);
            SoftwareFrame a, b;
            a.attach(from_runs.view());
            b.attach(from_pixels.view());
            a.copy_runs(runs, {0, 0, 12, 6}, dst, blend);
            b.copy(tile.view(), {0, 0, 12, 6}, dst, blend);
            EXPECT_EQ(from_runs.pixels, from_pixels.pixels)
                << "at " << dst.x << ", " << dst.y << (blend ? " blended" : " copied");
        }
}

TEST(SoftwareFrame, AQuarterTurnTakesEachTexelToItsTurnedPixel) {
    // Four by two texels, centred on a pixel corner, turned a quarter: one texel right moves
    // a pixel down, one texel down a pixel left.
    Image texels = numbered(4, 2);
    Image frame(10, 10, 0xff000000u);
    SoftwareFrame f;
    f.attach(frame.view());
    ASSERT_TRUE(f.copy_turned(texels.view(), {0, 0, 4, 2}, {5, 5}, {0, 1}, {-1, 0}));
    int drawn = 0;
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 2; ++v) {
            const int x = 4 - v, y = 3 + u;
            EXPECT_EQ(frame.at(x, y), texels.at(u, v)) << "texel " << u << ", " << v;
            ++drawn;
        }
    int changed = 0;
    for (const std::uint32_t p : frame.pixels) changed += p != 0xff000000u ? 1 : 0;
    EXPECT_EQ(changed, drawn - 1) << "texel (0, 0) is black already; nothing else is touched";
    // A turn with no area is left to the caller.
    EXPECT_FALSE(f.copy_turned(texels.view(), {0, 0, 4, 2}, {5, 5}, {1, 0}, {2, 0}));
}

}  // namespace
}  // namespace fb
