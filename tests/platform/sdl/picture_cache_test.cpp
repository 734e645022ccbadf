// The picture cache of the SDL backend: a picture is rasterised once per size, tint and mirror
// image, its textures go when unused or over the byte limit, and what it draws matches the
// pictures' triangles drawn directly. Offscreen frames and a software-drawn window (the dummy
// video driver) get the same pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/render/vector_art.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "support/placement.h"

namespace fb {
namespace {

constexpr glm::ivec2 kSize{320, 240};

// A small fish: gradient body, a translucent fin over it and over the water, an eye.
PictureRef fish() {
    static const PictureRef picture =
        VectorArt({96, 64})
            .fill_ellipse({0, 0}, {40, 22}, Paint::vertical(22, rgb(0xffd060), -22, rgb(0xe07020)))
            .fill_path({{-36, 0}, {-48, 18}, {-48, -18}}, Paint(rgb(0xc04010)))
            .fill_ellipse({4, 14}, {16, 10}, Paint(rgb(0xffffff, 110)))
            .fill_circle({24, 6}, 5, Paint(rgb(0x202020)))
            .build("TestFish");
    return picture;
}

using test::placed;

DrawList one(DrawPicture p) {
    DrawList list;
    list.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0x103050), 0});
    list.add_picture(std::move(p));
    return list;
}

class PictureCacheTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create_offscreen(kSize);
    const PictureCacheStats& stats() const { return renderer->picture_cache().stats(); }
};

TEST_F(PictureCacheTest, RasterisesAPictureOncePerSizeTintAndMirrorImage) {
    renderer->render(one({fish(), placed({100, 100}, 1.0f), rgb(0xffffff)}));
    ASSERT_EQ(stats().rasterised, 1u);
    ASSERT_EQ(stats().variants, 1u);
    struct Case {
        const char* what;
        DrawPicture p;
        std::uint64_t rasterised;  // in total, after the case
    } cases[] = {
        {"the same again", {fish(), placed({100, 100}, 1.0f), rgb(0xffffff)}, 1},
        {"moved", {fish(), placed({180.4f, 57.7f}, 1.0f), rgb(0xffffff)}, 1},
        {"turned", {fish(), placed({160, 120}, 1.0f, 37.0f), rgb(0xffffff)}, 1},
        {"partly filled", {fish(), placed({160, 120}, 1.0f), rgb(0xffffff), 0.4f}, 1},
        {"larger", {fish(), placed({160, 120}, 1.5f), rgb(0xffffff)}, 2},
        {"tinted", {fish(), placed({160, 120}, 1.0f), rgb(0x80ff80)}, 3},
        {"mirrored", {fish(), placed({160, 120}, 1.0f, 0.0f, true), rgb(0xffffff)}, 4},
        {"larger again", {fish(), placed({60, 60}, 1.5f, 90.0f), rgb(0xffffff)}, 4},
    };
    for (const Case& c : cases) {
        renderer->render(one(c.p));
        EXPECT_EQ(stats().rasterised, c.rasterised) << c.what;
        EXPECT_EQ(stats().declined, 0u) << c.what;
    }
    EXPECT_EQ(stats().variants, 4u);
    EXPECT_EQ(stats().textures, 4u);
}

TEST_F(PictureCacheTest, DropsTexturesUnusedForKeepFramesOrOverTheByteLimit) {
    PictureCache& cache = renderer->picture_cache();
    cache.set_keep_frames(3);
    const DrawList drawn = one({fish(), placed({100, 100}, 1.0f), rgb(0xffffff)});
    renderer->render(drawn);
    const std::size_t held = stats().bytes;
    for (int i = 0; i < 2; ++i) renderer->render(DrawList{});
    EXPECT_EQ(stats().textures, 1u) << "kept for three frames";
    EXPECT_EQ(stats().dropped_bytes, 0u);
    renderer->render(DrawList{});
    EXPECT_EQ(stats().textures, 0u);
    EXPECT_EQ(stats().variants, 0u);
    EXPECT_EQ(stats().bytes, 0u);
    EXPECT_EQ(stats().evicted, 1u);
    EXPECT_EQ(stats().dropped_bytes, held) << "what the app gives back to the system";
    renderer->render(drawn);  // back: rasterised again
    EXPECT_EQ(stats().rasterised, 2u);

    // Over the byte limit the least recently drawn go, never those of the last frame.
    cache.set_keep_frames(1000);
    cache.set_byte_limit(1);
    renderer->render(one({fish(), placed({100, 100}, 2.0f), rgb(0xffffff)}));
    EXPECT_EQ(stats().textures, 1u);
    EXPECT_EQ(stats().evicted, 2u);
    renderer->render(one({fish(), placed({100, 100}, 2.0f), rgb(0xffffff)}));
    EXPECT_EQ(stats().textures, 1u) << "the one in use stays";
    EXPECT_EQ(stats().rasterised, 3u);
}

TEST_F(PictureCacheTest, DeclinesWhatItCannotCopyAndTheFrameRasterLimitHolds) {
    PictureCache& cache = renderer->picture_cache();
    cache.set_frame_raster_limit(1);  // one rasterisation per frame
    DrawList list = one({fish(), placed({80, 80}, 1.0f), rgb(0xffffff)});
    list.add_picture({fish(), placed({200, 150}, 1.2f), rgb(0xffffff)});
    // Sheared (turned out of the screen's plane, seen at a slant): drawn as triangles.
    glm::mat3 sheared = placed({250, 60}, 1.0f);
    sheared[1][0] = 0.5f;
    list.add_picture({fish(), sheared, rgb(0xffffff)});
    renderer->render(list);
    EXPECT_EQ(stats().rasterised, 1u);
    EXPECT_EQ(stats().declined, 2u);
    renderer->render(list);
    EXPECT_EQ(stats().rasterised, 2u) << "the other one, a frame later";
    EXPECT_EQ(stats().declined, 3u);
    // The declined ones were drawn all the same: the fish's body colour at their centres.
    const std::vector<std::uint8_t> px = renderer->read_pixels();
    const std::uint8_t* centre = &px[(static_cast<std::size_t>(60) * kSize.x + 250) * 4];
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(centre[1], 100);
}

struct Difference {
    double mean = 0.0;       // per channel
    double far_share = 0.0;  // pixels off by more than 48 in a channel
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    std::size_t far = 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a[i + c]) - int(b[i + c]));
            sum += diff;
            worst = std::max(worst, diff);
        }
        far += worst > 48 ? 1 : 0;
    }
    d.mean = sum / static_cast<double>(a.size() / 4 * 3);
    d.far_share = static_cast<double>(far) / static_cast<double>(a.size() / 4);
    return d;
}

TEST_F(PictureCacheTest, CachedDrawingMatchesTheTriangles) {
    struct Case {
        const char* what;
        DrawPicture p;
        double far_share;  // at most; edge pixels of turned pictures land a pixel apart
    } cases[] = {
        {"upright", {fish(), placed({160.3f, 120.6f}, 2.0f), rgb(0xffffff)}, 0.002},
        {"shrunk", {fish(), placed({100, 100}, 0.55f), rgb(0xffffff)}, 0.002},
        {"turned", {fish(), placed({160, 120}, 2.0f, 37.0f), rgb(0xffffff)}, 0.02},
        {"mirrored", {fish(), placed({160, 120}, 2.0f, 0.0f, true), rgb(0xffffff)}, 0.002},
        {"tinted, translucent", {fish(), placed({160, 120}, 2.0f), rgb(0x80c0ff, 160)}, 0.002},
        {"partly filled", {fish(), placed({160, 120}, 2.0f), rgb(0xffffff), 0.6f}, 0.004},
    };
    auto direct = SdlRenderer::create_offscreen(kSize);
    direct->set_picture_cache_enabled(false);
    for (const Case& c : cases) {
        const DrawList list = one(c.p);
        renderer->render(list);
        direct->render(list);
        const Difference d = compare(renderer->read_pixels(), direct->read_pixels());
        EXPECT_LT(d.mean, 0.5) << c.what;
        EXPECT_LE(d.far_share, c.far_share) << c.what;
    }
    EXPECT_EQ(stats().declined, 0u);
}

TEST_F(PictureCacheTest, SpritesThatKeepTheirAngleGetATurnedTextureOfTheirOwn) {
    // Turning every frame: copied turned from the upright texture, nothing new rasterised.
    for (int i = 0; i < 10; ++i)
        renderer->render(one({fish(), placed({160, 120}, 2.0f, 10.0f + 2.0f * i), rgb(0xffffff)}));
    EXPECT_EQ(stats().rasterised, 1u);
    EXPECT_EQ(stats().variants, 1u);
    // Keeping an angle for a second frame: a texture at that turn, then reused.
    const DrawList steady = one({fish(), placed({160.4f, 120.2f}, 2.0f, 37.0f), rgb(0xffffff)});
    for (int i = 0; i < 4; ++i) renderer->render(steady);
    EXPECT_EQ(stats().rasterised, 2u);
    EXPECT_EQ(stats().variants, 2u);
    EXPECT_EQ(stats().declined, 0u);
    auto direct = SdlRenderer::create_offscreen(kSize);
    direct->set_picture_cache_enabled(false);
    direct->render(steady);
    const Difference d = compare(renderer->read_pixels(), direct->read_pixels());
    EXPECT_LT(d.mean, 0.5);
    EXPECT_LE(d.far_share, 0.01);
    // Unused, the turned texture goes long before the upright one.
    for (std::uint64_t i = 0; i < PictureCache::kTurnedKeepFrames; ++i)
        renderer->render(DrawList{});
    EXPECT_EQ(stats().variants, 1u);
    EXPECT_EQ(stats().textures, 1u);
}

TEST_F(PictureCacheTest, AnOpaqueTiledPictureOverTheWholeWindowHidesWhatIsBeneathIt) {
    // A backdrop larger than a texture may be (so it is tiled) over a red rectangle.
    static const PictureRef backdrop =
        VectorArt({1200, 1000}, 100.0f)
            .fill_rounded_rect({-600, -500}, {600, 500}, 0.0f,
                               Paint::vertical(500, rgb(0x2090d0), -500, rgb(0x103060)))
            .build("TestBackdrop");
    const DrawPicture sea{backdrop, placed({160, 120}, 1.0f), rgb(0xffffff)};
    DrawList list;
    list.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0xff0000), 0});
    list.add_picture(sea);
    PictureCache& cache = renderer->picture_cache();
    EXPECT_FALSE(cache.covers(sea, kSize)) << "nothing made yet";
    renderer->render(list);
    ASSERT_TRUE(cache.covers(sea, kSize));
    renderer->render(list);
    auto direct = SdlRenderer::create_offscreen(kSize);
    direct->set_picture_cache_enabled(false);
    direct->render(list);
    const Difference d = compare(renderer->read_pixels(), direct->read_pixels());
    EXPECT_LT(d.mean, 0.5);
    EXPECT_EQ(d.far_share, 0.0);
    // Not when a corner of the window shows beside it, nor when it is translucent.
    EXPECT_FALSE(cache.covers({backdrop, placed({760, 120}, 1.0f), rgb(0xffffff)}, kSize));
    const DrawPicture glass{backdrop, placed({160, 120}, 1.0f), rgb(0xffffff, 128)};
    DrawList behind_glass;
    behind_glass.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0xff0000), 0});
    behind_glass.add_picture(glass);
    renderer->render(behind_glass);
    renderer->render(behind_glass);
    EXPECT_FALSE(cache.covers(glass, kSize));
    const std::vector<std::uint8_t> px = renderer->read_pixels();
    EXPECT_GT(px[0], 100) << "the red rectangle shows through";
}

TEST_F(PictureCacheTest, AnOpaqueBackdropSeenFirstIsDrawnStraightIntoTheFrame) {
    // Bands of opaque quads under a translucent circle, larger than a texture may be: its
    // first frame is drawn from its triangles into the frame, its tiles made from the next.
    static const PictureRef backdrop =
        VectorArt({1200, 1000}, 100.0f)
            .fill_path({{-600, 0}, {600, 0}, {600, 500}, {-600, 500}},
                       Paint::vertical(500, rgb(0x2090d0), 0, rgb(0x1870b0)))
            .fill_path({{-600, -500}, {600, -500}, {600, 0}, {-600, 0}},
                       Paint::vertical(0, rgb(0x1870b0), -500, rgb(0x103060)))
            .fill_circle({40, 30}, 90, Paint(rgb(0xffffff, 90)))
            .build("TestBandedBackdrop");
    DrawList list;
    list.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0xff0000), 0});
    list.add_picture({backdrop, placed({160.4f, 120.3f}, 1.0f), rgb(0xffffff)});
    auto direct = SdlRenderer::create_offscreen(kSize);
    direct->set_picture_cache_enabled(false);
    direct->render(list);
    const std::vector<std::uint8_t> triangles = direct->read_pixels();

    // Opaque all over, it hides the red rectangle, which is not drawn at all: no pixel of
    // the new frame's black shows either. The renderer's own triangles round translucent
    // blends down: within a level or two.
    renderer->render(DrawList{});  // a frame of nothing: the frame is there to draw into
    EXPECT_TRUE(renderer->picture_cache().covers(list.commands()[1].picture, kSize));
    renderer->render(list);
    EXPECT_EQ(stats().direct, 1u);
    EXPECT_EQ(stats().rasterised, 0u);
    const std::vector<std::uint8_t> straight_in = renderer->read_pixels();
    for (std::size_t i = 0; i < straight_in.size(); i += 4)
        ASSERT_GT(straight_in[i + 2], 0x40) << "pixel " << i / 4 << " is not the backdrop's";
    Difference d = compare(straight_in, triangles);
    EXPECT_LT(d.mean, 1.0) << "drawn straight";
    EXPECT_LE(d.far_share, 0.002) << "drawn straight";
    renderer->render(list);
    EXPECT_EQ(stats().direct, 1u) << "once only";
    EXPECT_GE(stats().rasterised, 2u);
    d = compare(renderer->read_pixels(), triangles);
    EXPECT_LT(d.mean, 1.0) << "from its tiles";
    EXPECT_LE(d.far_share, 0.002) << "from its tiles";
    // The first frame and the next look alike.
    d = compare(renderer->read_pixels(), straight_in);
    EXPECT_LT(d.mean, 0.25);
    EXPECT_LE(d.far_share, 0.002);

    // Tinted translucent it is not opaque: from its tiles at once.
    auto glass = SdlRenderer::create_offscreen(kSize);
    DrawList behind_glass;
    behind_glass.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0xff0000), 0});
    behind_glass.add_picture({backdrop, placed({160, 120}, 1.0f), rgb(0xffffff, 128)});
    glass->render(behind_glass);
    EXPECT_EQ(glass->picture_cache().stats().direct, 0u);
    EXPECT_GE(glass->picture_cache().stats().rasterised, 2u);
}

TEST_F(PictureCacheTest, TilesOfFlatRowsAreKeptAsRunsAndLookLikeTheirTriangles) {
    // Bands of vertical gradients with flat specks: a few runs of a colour a row. Opaque, and
    // tinted translucent over a red rectangle; at the size of its mesh and larger.
    static const PictureRef backdrop =
        VectorArt({1200, 1000}, 100.0f)
            .fill_path({{-600, 0}, {600, 0}, {600, 500}, {-600, 500}},
                       Paint::vertical(500, rgb(0x2090d0), 0, rgb(0x1870b0)))
            .fill_path({{-600, -500}, {600, -500}, {600, 0}, {-600, 0}},
                       Paint::vertical(0, rgb(0x1870b0), -500, rgb(0x103060)))
            .fill_circle({40, 30}, 60, Paint(rgb(0xe8fbff, 60)))
            .fill_circle({-100, -40}, 12, Paint(rgb(0xffffff)))
            .build("TestRunsBackdrop");
    struct Case {
        Rgba tint;
        float scale;
    };
    for (const Case c : {Case{rgb(0xffffff), 1.0f}, Case{rgb(0xffffff), 1.37f},
                         Case{rgb(0xffffff, 128), 1.0f}, Case{rgb(0xa0c0ff, 200), 1.37f}}) {
        SCOPED_TRACE(testing::Message() << "alpha " << int{c.tint.a} << ", scale " << c.scale);
        DrawList list;
        list.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0xff0000), 0});
        list.add_picture({backdrop, placed({160.4f, 120.3f}, c.scale), c.tint});
        auto cached = SdlRenderer::create_offscreen(kSize);
        cached->render(list);
        cached->render(list);
        const PictureCacheStats& s = cached->picture_cache().stats();
        EXPECT_GE(s.run_tiles, 2u);
        EXPECT_EQ(s.textures, 0u);
        EXPECT_LT(s.bytes * 20, s.run_tiles * PictureCache::kTileSize * PictureCache::kTileSize * 4)
            << "a twentieth of their pixels' memory at most";
        // The very pixels of textures of the same tiles.
        auto textures = SdlRenderer::create_offscreen(kSize);
        textures->picture_cache().set_tiles_as_runs(false);
        textures->render(list);
        textures->render(list);
        EXPECT_EQ(textures->picture_cache().stats().run_tiles, 0u);
        EXPECT_EQ(cached->read_pixels(), textures->read_pixels());
        if (c.tint.a == 255) {
            // Close to its triangles (blended one by one, a translucent picture differs more).
            auto direct = SdlRenderer::create_offscreen(kSize);
            direct->set_picture_cache_enabled(false);
            direct->render(list);
            const Difference d = compare(cached->read_pixels(), direct->read_pixels());
            EXPECT_LT(d.mean, 1.0);
            EXPECT_LE(d.far_share, 0.002);
        }
        // Unused, they go like textures.
        cached->picture_cache().set_keep_frames(1);
        cached->render(DrawList{});
        cached->render(DrawList{});
        EXPECT_EQ(s.run_tiles, 0u);
        EXPECT_EQ(s.bytes, 0u);
    }
}

TEST_F(PictureCacheTest, TilesOfTooManyRunsAreTexturesWhichAreReused) {
    // Stripes three pixels wide: a run every three pixels of a row.
    static const PictureRef backdrop = [] {
        VectorArt art({1200, 1000}, 100.0f);
        for (int x = -600; x < 600; x += 3)
            art.fill_path(
                {{float(x), -500}, {float(x + 3), -500}, {float(x + 3), 500}, {float(x), 500}},
                Paint(x % 2 == 0 ? rgb(0x60c0f0) : rgb(0x102050)));
        return art.build("TestStripedBackdrop");
    }();
    const DrawList list = one({backdrop, placed({160, 120}, 1.0f), rgb(0xffffff)});
    renderer->render(list);
    renderer->render(list);
    const std::size_t drawn = stats().textures;
    EXPECT_GE(drawn, 2u);
    EXPECT_EQ(stats().run_tiles, 0u);
    auto direct = SdlRenderer::create_offscreen(kSize);
    direct->set_picture_cache_enabled(false);
    direct->render(list);
    const Difference d = compare(renderer->read_pixels(), direct->read_pixels());
    EXPECT_LT(d.mean, 1.0);
    EXPECT_LE(d.far_share, 0.002);
    // Dropped, their textures are kept for the next tiles, which take them.
    renderer->picture_cache().set_keep_frames(1);
    renderer->render(DrawList{});
    renderer->render(DrawList{});
    EXPECT_EQ(stats().textures, 0u);
    const std::size_t spares = stats().spare_tiles;
    EXPECT_EQ(spares, std::min(drawn, PictureCache::kSpareTiles));
    const DrawList tinted = one({backdrop, placed({160, 120}, 1.0f), rgb(0xffe0e0)});
    renderer->render(tinted);
    renderer->render(tinted);
    EXPECT_GE(stats().textures, 2u);
    EXPECT_EQ(stats().spare_tiles + std::min(stats().textures, spares), spares);
}

TEST_F(PictureCacheTest, RectanglesMatchTheirDirectDrawing) {
    DrawList list;
    list.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0x103050), 0});
    list.add_rect(DrawRect{{20.5f, 30}, {200, 90}, rgb(0xe03030), 14.0f});
    list.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0x000000, 120), 0});
    auto direct = SdlRenderer::create_offscreen(kSize);
    direct->set_picture_cache_enabled(false);
    renderer->render(list);
    direct->render(list);
    // Only the rounded one: opaque plain rectangles are filled, translucent ones blended
    // into the frame in place.
    EXPECT_EQ(stats().rasterised, 1u);
    const Difference d = compare(renderer->read_pixels(), direct->read_pixels());
    EXPECT_LT(d.mean, 0.5);
    EXPECT_LE(d.far_share, 0.001);  // a few pixels of the rounded corners
    renderer->render(list);
    EXPECT_EQ(stats().rasterised, 1u);

    // A large rounded one is drawn as bands (rounded top and bottom, straight middle): the
    // same pixels, and no seam where the bands meet the middle.
    for (const Rgba color : {rgb(0x30e0a0, 150), rgb(0x30e0a0)}) {
        DrawList panel;
        panel.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0x103050), 0});
        panel.add_rect(DrawRect{{40, 20}, {280, 220}, color, 24.0f});
        renderer->render(panel);
        direct->render(panel);
        const std::vector<std::uint8_t> banded = renderer->read_pixels();
        const Difference b = compare(banded, direct->read_pixels());
        // Within rounding: the direct drawing's blending rounds down twice per channel.
        EXPECT_LT(b.mean, 1.5);
        EXPECT_LE(b.far_share, 0.001);
        for (int y = 21; y < 219; ++y)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(banded[(static_cast<std::size_t>(y) * kSize.x + 160) * 4 + c],
                          banded[(static_cast<std::size_t>(120) * kSize.x + 160) * 4 + c])
                    << "row " << y;
    }
}

TEST_F(PictureCacheTest, AnEffectsDotsGoHalfASecondAfterTheirLastFrame) {
    // Rounded and translucent, another size and alpha every frame: a picture each.
    auto dots = [](int frame) {
        DrawList list;
        list.add_rect(DrawRect{{0, 0}, glm::vec2(kSize), rgb(0x103050), 0});
        for (int i = 0; i < 12; ++i) {
            const float s = static_cast<float>(4 + (frame + i) % 20);
            const glm::vec2 at(static_cast<float>(20 + 24 * i), 100.0f);
            list.add_rect(DrawRect{at, at + glm::vec2(s),
                                   rgb(0xffe080, static_cast<std::uint8_t>(40 + 8 * frame)),
                                   0.5f * s});
        }
        return list;
    };
    for (int frame = 0; frame < 20; ++frame) renderer->render(dots(frame));
    EXPECT_EQ(stats().textures, 240u);
    // Not drawn for half a second (30 frames), their pictures go and their textures with
    // them; what is still drawn stays.
    const DrawList swimming = one({fish(), placed({160, 120}, 1.0f), rgb(0xffffff)});
    for (int i = 0; i < 31; ++i) renderer->render(swimming);
    EXPECT_EQ(stats().textures, 1u) << "only the fish's";
    EXPECT_EQ(stats().variants, 1u);
}

TEST_F(PictureCacheTest, LinesOfTextDrawnInAFrameOrTwoGoSoon) {
    auto text = [](const char* words, float size) {
        DrawList list;
        list.add_text(DrawText{words, {10, 10}, {300, 80}, size, rgb(0xffffff)});
        return list;
    };
    // A pop-up's count, a size larger every frame.
    for (int i = 0; i < 8; ++i) renderer->render(text("3 / 10", 30.0f + static_cast<float>(i)));
    EXPECT_LE(renderer->cached_text_count(), 5u);
    // A caption drawn frame after frame stays while it is not drawn for a while.
    for (int i = 0; i < 3; ++i) renderer->render(text("STAMINA", 24.0f));
    for (int i = 0; i < 10; ++i) renderer->render(DrawList{});
    EXPECT_EQ(renderer->cached_text_count(), 1u);
}

TEST_F(PictureCacheTest, PicturesAheadAreMadeInIdleFramesALittleAtATimeAndNotDrawn) {
    // Four fish of 50,000 texels or more each, a caption and a rounded rectangle: more than a
    // frame's share.
    DrawList menu = one({fish(), placed({60, 60}, 0.5f), rgb(0xffffff)});
    for (int i = 0; i < 4; ++i)
        menu.add_ahead_picture(
            {fish(), placed({160, 120}, 4.0f + 0.3f * static_cast<float>(i)), rgb(0xffffff)});
    menu.add_ahead_text(DrawText{"Catch Pink Fish", {10, 10}, {300, 80}, 30.0f, rgb(0xffffff)});
    menu.add_ahead_rect(DrawRect{{20, 150}, {200, 200}, rgb(0x202020, 200), 20.0f});
    auto plain = SdlRenderer::create_offscreen(kSize);
    plain->render(one({fish(), placed({60, 60}, 0.5f), rgb(0xffffff)}));

    // The first frame makes the picture it draws, and nothing ahead.
    renderer->render(menu);
    EXPECT_EQ(stats().rasterised, 1u);
    EXPECT_EQ(renderer->read_pixels(), plain->read_pixels()) << "nothing ahead is drawn";
    // Later frames, a part each: the fish, then the caption and the rectangle.
    renderer->render(menu);
    EXPECT_GE(stats().rasterised, 2u);
    EXPECT_LT(stats().rasterised, 5u);
    for (int i = 0; i < 4; ++i) renderer->render(menu);
    EXPECT_EQ(stats().rasterised, 6u) << "a fish, four more and the rectangle";
    EXPECT_EQ(renderer->cached_text_count(), 1u);
    EXPECT_EQ(renderer->read_pixels(), plain->read_pixels());

    // Kept while they are drawn ahead, however long.
    for (int i = 0; i < 320; ++i) renderer->render(menu);
    EXPECT_EQ(stats().rasterised, 6u);
    EXPECT_EQ(stats().textures, 6u);

    // Then shown: drawn from what was made, the pixels a renderer that made nothing ahead
    // draws.
    DrawList play = one({fish(), placed({160, 120}, 4.6f), rgb(0xffffff)});
    play.add_rect(DrawRect{{20, 150}, {200, 200}, rgb(0x202020, 200), 20.0f});
    renderer->render(play);
    plain->render(play);
    EXPECT_EQ(stats().rasterised, 6u);
    EXPECT_EQ(renderer->read_pixels(), plain->read_pixels());
}

TEST_F(PictureCacheTest, AListDrawnSmallerKeepsItsCommandsAhead) {
    // The dynamic resolution draws a list scaled: what lies ahead is made too, at that scale.
    DrawList menu = one({fish(), placed({60, 60}, 0.5f), rgb(0xffffff)});
    menu.add_ahead_picture({fish(), placed({160, 120}, 2.0f), rgb(0xffffff)});
    for (int i = 0; i < 4; ++i) renderer->render(menu, rgb(0x000000), {0.5f, 0.5f});
    EXPECT_EQ(stats().rasterised, 2u);
    // Shown at that scale, it is drawn from what was made.
    renderer->render(one({fish(), placed({160, 120}, 2.0f), rgb(0xffffff)}), rgb(0x000000),
                     {0.5f, 0.5f});
    EXPECT_EQ(stats().rasterised, 2u);
}

TEST_F(PictureCacheTest, WindowAndOffscreenFramesHaveTheSamePixels) {
    DrawList list = one({fish(), placed({100.5f, 90}, 1.3f, 20.0f), rgb(0xffffff)});
    list.add_picture({fish(), placed({220, 150}, 1.0f, 0.0f, true), rgb(0xffd0d0, 200), 0.7f});
    list.add_rect(DrawRect{{30, 170}, {150, 220}, rgb(0x30e030, 180), 10.0f});
    list.add_text(
        DrawText{"Finbite", {160, 180}, {320, 230}, 24.0f, rgb(0xffffff), TextAlign::Center, true});
    SdlAppOptions options;
    options.window_size = kSize;
    options.software = true;
    options.audio = false;
    SdlApp app(options);
    ASSERT_TRUE(app.has_window());
    ASSERT_EQ(app.renderer().output_size(), kSize);
    app.renderer().render(list);
    renderer->render(list);
    const std::vector<std::uint8_t> window = app.renderer().read_pixels();
    const std::vector<std::uint8_t> offscreen = renderer->read_pixels();
    ASSERT_EQ(window.size(), offscreen.size());
    EXPECT_TRUE(std::memcmp(window.data(), offscreen.data(), window.size()) == 0);
}

}  // namespace
}  // namespace fb
