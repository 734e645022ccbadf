// The software rasteriser behind the picture cache: triangles of a mesh meet without gaps or
// double-blended seams, the top-left rule decides centres on an edge, colours interpolate,
// translucent triangles blend in premultiplied colour, and corners far off the canvas or not
// finite are harmless. Also: pictures composed of layers keep each layer where it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/pixel_math.h"
#include "platform/render/raster_canvas.h"
#include "platform/render/vector_art.h"

namespace fb {
namespace {

std::uint32_t alpha_at(const RasterCanvas& c, int x, int y) {
    return c.premultiplied()[static_cast<std::size_t>(y) * c.width() + x] >> 24;
}

void fill(RasterCanvas& c, glm::vec2 a, glm::vec2 b, glm::vec2 d, Rgba color) {
    const glm::vec2 corners[3] = {a, b, d};
    const Rgba colors[3] = {color, color, color};
    c.fill_triangle(corners, colors);
}

TEST(RasterCanvas, TrianglesOfAQuadMeetWithoutGapsOrDoubleBlending) {
    // A quad split along its diagonal, in both windings, at fractional corners: every pixel
    // whose centre is inside is blended exactly once (alpha 128), every other one not at all.
    for (const bool clockwise : {false, true}) {
        RasterCanvas c;
        c.reset(16, 16);
        const glm::vec2 p0{2.3f, 1.7f}, p1{13.6f, 2.2f}, p2{12.4f, 14.9f}, p3{1.2f, 13.1f};
        const Rgba half = rgb(0xffffff, 128);
        if (clockwise) {
            fill(c, p0, p2, p1, half);
            fill(c, p0, p3, p2, half);
        } else {
            fill(c, p0, p1, p2, half);
            fill(c, p0, p2, p3, half);
        }
        int covered = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t a = alpha_at(c, x, y);
                EXPECT_TRUE(a == 0 || a == 128) << x << "," << y << " alpha " << a;
                covered += a == 128 ? 1 : 0;
            }
        // Corners snap to whole pixels: (2,1) (13,2) (12,14) (1,13), about 137 pixels.
        EXPECT_NEAR(covered, 137, 12) << (clockwise ? "clockwise" : "counter-clockwise");
    }
}

TEST(RasterCanvas, TopLeftRuleAndClipping) {
    RasterCanvas c;
    c.reset(8, 8);
    // An axis-aligned 4 x 4 square from two triangles: exactly pixels 2..5 on both axes.
    fill(c, {2, 2}, {6, 2}, {6, 6}, rgb(0xff0000));
    fill(c, {2, 2}, {6, 6}, {2, 6}, rgb(0xff0000));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(alpha_at(c, x, y), (x >= 2 && x < 6 && y >= 2 && y < 6) ? 255u : 0u)
                << x << "," << y;
    // Reaching far past the canvas, or not finite: clipped, or nothing drawn.
    RasterCanvas d;
    d.reset(8, 8);
    fill(d, {-1e6f, -1e6f}, {1e6f, -1e6f}, {0, 1e6f}, rgb(0x00ff00));
    EXPECT_TRUE(d.summary().all_opaque);
    RasterCanvas e;
    e.reset(8, 8);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    fill(e, {nan, 0}, {8, 0}, {0, 8}, rgb(0x00ff00));
    fill(e, {0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 8}, rgb(0x00ff00));
    EXPECT_TRUE(e.summary().all_clear);
}

TEST(RasterCanvas, ColoursInterpolateAndTranslucentOnesBlend) {
    RasterCanvas c;
    c.reset(64, 4);
    // A horizontal gradient from black to red across the canvas, opaque.
    const glm::vec2 corners[3] = {{0, 0}, {64, 0}, {0, 64}};
    const Rgba colors[3] = {rgb(0x000000), rgb(0xff0000), rgb(0x000000)};
    c.fill_triangle(corners, colors);
    const auto red = [&](int x) { return std::uint32_t{pixel_red(c.premultiplied()[x])}; };
    EXPECT_LE(red(0), 4u);
    EXPECT_NEAR(static_cast<double>(red(32)), 130.0, 4.0);
    EXPECT_GE(red(62), 245u);
    for (int x = 1; x < 63; ++x) EXPECT_GE(red(x), red(x - 1));

    // Half-transparent white over opaque blue: premultiplied over, then straight again.
    RasterCanvas d;
    d.reset(4, 4);
    fill(d, {-10, -10}, {20, -10}, {-10, 20}, rgb(0x0000ff));
    fill(d, {-10, -10}, {20, -10}, {-10, 20}, rgb(0xffffff, 128));
    std::vector<std::uint32_t> straight;
    d.straight(straight);
    EXPECT_EQ(straight[0], pack_pixel(0x80, 0x80, 0xff, 0xff));
    // Translucent alone: the straight colour survives premultiplication within a level.
    RasterCanvas e;
    e.reset(4, 4);
    fill(e, {-10, -10}, {20, -10}, {-10, 20}, rgb(0x40c020, 60));
    e.straight(straight);
    EXPECT_EQ(straight[0] >> 24, 60u);
    EXPECT_NEAR(static_cast<double>(pixel_red(straight[0])), 0x40, 2.0);
    EXPECT_NEAR(static_cast<double>(pixel_green(straight[0])), 0xc0, 2.0);
    EXPECT_NEAR(static_cast<double>(pixel_blue(straight[0])), 0x20, 2.0);
    EXPECT_FALSE(e.summary().all_opaque);
    EXPECT_FALSE(e.summary().all_clear);
    // Made straight in place, it sums itself up in the same pass.
    const RasterCanvas::Summary in_place = e.make_straight();
    EXPECT_EQ(e.premultiplied()[0], straight[0]);
    EXPECT_FALSE(in_place.all_opaque);
    EXPECT_FALSE(in_place.all_clear);
    EXPECT_TRUE(d.make_straight().all_opaque);
}

TEST(RasterCanvas, EveryPremultipliedColourComesBackStraightTheSameWayInEveryLane) {
    // Every (alpha, channel) pair a premultiplied pixel can hold, with opaque, clear and
    // translucent pixels side by side in groups of four and a tail that is not a whole group:
    // each pixel made straight alike wherever it falls (the web build has no SSE2), within
    // half a level of channel * 255 / alpha, and the summary of what alpha they hold.
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c <= a; ++c)
            pixels.push_back((a << 24) | (c << 16) | ((a - c) << 8) | (c / 2));
    pixels.push_back(0xff123456u);  // 32,896 pixels, and three more
    pixels.push_back(0u);
    pixels.push_back(0x80404040u);
    const std::vector<std::uint32_t> premultiplied = pixels;
    auto straight_of = [](std::uint32_t p) {
        const std::uint32_t a = p >> 24;
        if (a == 0) return 0u;
        auto one = [a](std::uint32_t c) {
            const std::uint32_t k = (255u * 65536u + a - 1) / a;
            return std::min(255u, (c * k + 32768u) >> 16);
        };
        return (a << 24) | (one((p >> 16) & 0xff) << 16) | (one((p >> 8) & 0xff) << 8) |
               one(p & 0xff);
    };
    for (const int offset : {0, 1, 2, 3}) {
        std::vector<std::uint32_t> canvas_pixels(premultiplied.begin() + offset,
                                                 premultiplied.end());
        RasterCanvas canvas;
        canvas.reset(canvas_pixels.data(), static_cast<int>(canvas_pixels.size()), 1, false);
        const RasterCanvas::Summary summary = canvas.make_straight();
        EXPECT_FALSE(summary.all_opaque);
        EXPECT_FALSE(summary.all_clear);
        for (std::size_t i = 0; i < canvas_pixels.size(); ++i) {
            const std::uint32_t p = premultiplied[i + offset];
            ASSERT_EQ(canvas_pixels[i], straight_of(p)) << std::hex << "premultiplied " << p;
            const std::uint32_t a = p >> 24;
            if (a == 0) continue;
            const double exact = static_cast<double>((p >> 16) & 0xff) * 255.0 / a;
            ASSERT_NEAR(static_cast<double>((canvas_pixels[i] >> 16) & 0xff), exact, 0.5 + 1e-9)
                << std::hex << "premultiplied " << p;
        }
    }
    // All opaque and all clear, each in whole groups and a tail.
    std::vector<std::uint32_t> opaque(7, 0xff00ff00u), clear(6, 0u);
    RasterCanvas canvas;
    canvas.reset(opaque.data(), 7, 1, false);
    EXPECT_TRUE(canvas.make_straight().all_opaque);
    EXPECT_EQ(opaque, std::vector<std::uint32_t>(7, 0xff00ff00u));
    canvas.reset(clear.data(), 6, 1, false);
    EXPECT_TRUE(canvas.make_straight().all_clear);
}

TEST(RasterCanvas, TranslucentGradientsBlendOverWhatIsBeneath) {
    // A triangle whose colour and alpha change along every row (alpha from 0 to 255) over a
    // striped opaque background, on rows of every length: each pixel is the interpolated
    // straight colour over the background, within two levels; where alpha is 0 the pixel
    // keeps the background exactly.
    constexpr int kW = 39, kH = 23;
    RasterCanvas c;
    c.reset(kW, kH);
    auto background = [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(200 - y * 7),
                    static_cast<std::uint8_t>((x * y) % 256), 255};
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::vec2 sq[3] = {{x, y}, {x + 1, y}, {x + 1, y + 1}};
            const glm::vec2 sq2[3] = {{x, y}, {x + 1, y + 1}, {x, y + 1}};
            const Rgba b = background(x, y);
            const Rgba bc[3] = {b, b, b};
            c.fill_triangle(sq, bc);
            c.fill_triangle(sq2, bc);
        }
    const glm::vec2 corner[3] = {{0, 0}, {kW, 0}, {0, kH}};
    const Rgba color[3] = {Rgba{250, 10, 40, 0}, Rgba{20, 240, 90, 255}, Rgba{30, 60, 250, 140}};
    c.fill_triangle(corner, color);
    int checked = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double l1 = px / kW, l2 = py / kH, l0 = 1.0 - l1 - l2;
            if (l0 < 1e-9) continue;  // outside, or on the edge
            const auto at = [&](int ch) {
                auto v = [&](const Rgba& k) {
                    return ch == 0 ? k.r : ch == 1 ? k.g : ch == 2 ? k.b : k.a;
                };
                return l0 * v(color[0]) + l1 * v(color[1]) + l2 * v(color[2]);
            };
            const double a = at(3);
            const Rgba b = background(x, y);
            const std::uint32_t p = c.premultiplied()[static_cast<std::size_t>(y) * kW + x];
            EXPECT_EQ(p >> 24, 255u) << x << "," << y;
            const double under[3] = {static_cast<double>(b.r), static_cast<double>(b.g),
                                     static_cast<double>(b.b)};
            const std::uint32_t got[3] = {pixel_red(p), pixel_green(p), pixel_blue(p)};
            for (int ch = 0; ch < 3; ++ch) {
                const double want = (at(ch) * a + under[ch] * (255.0 - a)) / 255.0;
                EXPECT_NEAR(static_cast<double>(got[ch]), want, 2.0)
                    << x << "," << y << " channel " << ch;
                if (a < 1.0) {
                    EXPECT_EQ(static_cast<double>(got[ch]), under[ch]);
                }
            }
            ++checked;
        }
    EXPECT_GT(checked, 400);
}

TEST(RasterCanvas, OpaqueRectanglesReplaceUnclearedMemory) {
    // Two triangles make an opaque rectangle only when they split it along a diagonal.
    struct Case {
        const char* what;
        glm::vec2 a[3], b[3];
        std::uint8_t alpha;
        bool rectangle;
    };
    const Case cases[] = {
        {"a fan of a quad", {{-1, 2}, {9, 2}, {9, 6}}, {{-1, 2}, {9, 6}, {-1, 6}}, 255, true},
        {"the other diagonal", {{9, 2}, {9, 6}, {-1, 6}}, {{9, 2}, {-1, 6}, {-1, 2}}, 255, true},
        {"translucent", {{-1, 2}, {9, 2}, {9, 6}}, {{-1, 2}, {9, 6}, {-1, 6}}, 254, false},
        {"sharing a side", {{-1, 2}, {9, 2}, {9, 6}}, {{-1, 2}, {9, 2}, {-1, 6}}, 255, false},
        {"the same triangle twice",
         {{-1, 2}, {9, 2}, {9, 6}},
         {{9, 6}, {-1, 2}, {9, 2}},
         255,
         false},
        {"not axis-aligned", {{0, 0}, {8, 1}, {7, 9}}, {{0, 0}, {7, 9}, {-1, 8}}, 255, false},
    };
    for (const Case& k : cases) {
        const Rgba col{10, 20, 30, k.alpha};
        const Rgba colors[3] = {col, col, col};
        const std::optional<CoveredRect> r = opaque_rectangle(k.a, colors, k.b, colors);
        EXPECT_EQ(r.has_value(), k.rectangle) << k.what;
        if (r && k.rectangle) {
            EXPECT_EQ(r->x0, -1);
            EXPECT_EQ(r->x1, 9);
            EXPECT_EQ(r->y0, 2);
            EXPECT_EQ(r->y1, 6);
        }
    }

    // Bands of opaque rectangles over the whole canvas, then a translucent triangle: drawn
    // into memory full of old pixels, not cleared, the result is the cleared canvas's.
    auto draw = [](RasterCanvas& c) {
        const Rgba top = rgb(0x204080), bottom = rgb(0x80c0ff);
        fill(c, {0, 0}, {8, 0}, {8, 3}, top);
        fill(c, {0, 0}, {8, 3}, {0, 3}, top);
        const glm::vec2 band[3] = {{0, 3}, {8, 3}, {8, 8}}, band2[3] = {{0, 3}, {8, 8}, {0, 8}};
        const Rgba shade[3] = {top, top, bottom}, shade2[3] = {top, bottom, bottom};
        c.fill_triangle(band, shade);
        c.fill_triangle(band2, shade2);
        fill(c, {1, 1}, {7, 2}, {3, 7}, rgb(0xffffff, 90));
    };
    RasterCanvas cleared;
    cleared.reset(8, 8);
    draw(cleared);
    std::vector<std::uint32_t> memory(64, 0xdeadbeefu);
    RasterCanvas uncleared;
    uncleared.reset(memory.data(), 8, 8, false);
    draw(uncleared);
    EXPECT_EQ(memory, std::vector<std::uint32_t>(cleared.premultiplied().begin(),
                                                 cleared.premultiplied().end()));
}

TEST(ComposedPicture, KeepsEveryLayerOnItsRectangle) {
    // Two layers of different native sizes and resolutions, composed at 10 px per unit.
    const PictureRef wide = VectorArt({200, 100}, 50.0f)
                                .fill_rounded_rect({-100, -50}, {100, 50}, 0, rgb(0x102030))
                                .build("wide");
    const PictureRef dot =
        VectorArt({20, 20}, 100.0f).fill_circle({0, 0}, 10, rgb(0xffffff)).build("dot");
    const PictureLayer layers[] = {{wide, {0, 0}, {8, 4}}, {dot, {3, 1}, {2, 2}}};
    const ComposedPicture c = compose_pictures("both", 10.0f, layers);
    EXPECT_EQ(c.centre, glm::vec2(0, 0));
    EXPECT_EQ(c.picture->native_size(), glm::vec2(80, 40));
    EXPECT_EQ(c.picture->world_size(), glm::vec2(8, 4));
    EXPECT_EQ(c.picture->mesh().indices.size(),
              wide->mesh().indices.size() + dot->mesh().indices.size());
    // The dot's mesh (radius 10 px on a 20 px picture, 2 units across) lands as a circle of
    // radius 10 px (1 unit) around (30, 10): its vertices after the wide layer's.
    const std::size_t first = wide->mesh().vertices.size();
    for (std::size_t i = first; i < c.picture->mesh().vertices.size(); ++i)
        EXPECT_LE(glm::length(c.picture->mesh().vertices[i].position - glm::vec2(30, 10)), 10.01f);
    // Off centre, the result's centre is the middle of the layers' bounds.
    const PictureLayer shifted[] = {{dot, {5, 5}, {2, 2}}, {dot, {9, 5}, {2, 2}}};
    EXPECT_EQ(compose_pictures("pair", 10.0f, shifted).centre, glm::vec2(7, 5));
    EXPECT_THROW(compose_pictures("none", 10.0f, std::vector<PictureLayer>{{nullptr, {}, {1, 1}}}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace fb
